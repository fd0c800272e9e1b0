#include "table/files/FileIo.h"

#include "table/files/TableError.h"

namespace quorvel {

void FileReader::ensureUnchanged() const {
    if (!unchanged()) {
        throw TableError::failedToLoad();
    }
}

} // namespace quorvel
