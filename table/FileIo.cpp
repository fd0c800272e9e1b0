#include "FileIo.h"

#include "TableError.h"

namespace quorvel {

void FileReader::ensureUnchanged() const {
    if (!unchanged()) {
        throw TableError::failedToLoad();
    }
}

} // namespace quorvel
