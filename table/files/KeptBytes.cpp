#include "table/files/KeptBytes.h"

#include "table/files/SaveTarget.h"
#include "table/files/TableError.h"

namespace quorvel {

void KeptBytes::failSave() {
    if (putBack()) {
        throw TableError::failedToSave();
    }
    throw TableError::failedToSaveNotPutBack(m_target.shownPath(), keepForUser());
}

} // namespace quorvel
