#include "table/FileIo.h"

#include "table/TableError.h"

namespace quorvel {

void FileReader::ensureUnchanged() const {
    if (!unchanged()) {
        throw TableError::failedToLoad();
    }
}

} // namespace quorvel
