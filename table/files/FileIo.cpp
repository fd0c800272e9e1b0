#include "table/files/FileIo.h"

#include "table/files/InPlaceSave.h"
#include "table/files/ReplacingSave.h"
#include "table/files/SaveTarget.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"

namespace quorvel {

void FileReader::ensureUnchanged() const {
    if (!unchanged()) {
        throw TableError::failedToLoad();
    }
}

FileStamp replaceFileWith(const std::string& path, const SaveContent& content) {
    SaveTarget target(path);
    if (target.exists()) {
        removeStaleTemporaries(target);
    }
    // Replaced where nothing speaks against it, else written in place: the reasons found
    // before anything is written first, then those the replace itself meets.
    InPlaceReason reason = target.inPlaceReason();
    if (reason == InPlaceReason::None) {
        FileStamp saved;
        reason = ReplacingSave(target).run(content, saved);
        if (reason == InPlaceReason::None) {
            return saved;
        }
    }
    return InPlaceSave(target).run(content);
}

std::uint64_t sizeOf(const SaveContent& content) {
    std::uint64_t size = 0;
    content([&size](std::string_view piece) { size += piece.size(); });
    return size;
}

} // namespace quorvel
