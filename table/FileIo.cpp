#include "FileIo.h"

#include "FileIoSystem.h"
#include "TableError.h"

#include <new>

namespace quorvel {

namespace {

// Sized once from the size at opening; a file that grows while it is read is read to its
// end through a small buffer, so that the usual case never copies the content.
std::string readWhole(FileReader& file) {
    std::string content;
    content.reserve(static_cast<std::size_t>(file.sizeWhenOpened()));
    adviseReadBuffer(content.data(), content.capacity());
    content.resize(static_cast<std::size_t>(file.sizeWhenOpened()));
    std::size_t used = 0;
    std::string more(65536, '\0');
    for (;;) {
        const bool full = used == content.size();
        char* into = full ? more.data() : content.data() + used;
        const std::size_t room = full ? more.size() : content.size() - used;
        const std::size_t got = file.read(into, room);
        if (got == 0) {
            break;
        }
        if (full) {
            content.append(more.data(), got);
        }
        used += got;
    }
    content.resize(used);
    return content;
}

} // namespace

void FileReader::ensureUnchanged() const {
    if (!unchanged()) {
        throw TableError::failedToLoad();
    }
}

std::string readRegularFile(const std::string& path) {
    return readUnchanged(path, [](FileReader& file) {
        try {
            return readWhole(file);
        } catch (const std::bad_alloc&) {
            throw TableError::failedToLoad();
        }
    });
}

} // namespace quorvel
