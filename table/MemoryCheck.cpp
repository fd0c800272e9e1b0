#include "MemoryCheck.h"

#include "FileIo.h"
#include "RtfReader.h"
#include "TableError.h"

#include <string_view>

namespace quorvel {

namespace {

// What Load holds at its peak for a file of size bytes. A plain file is its text, with
// the buffer's line index of 8 bytes for every 256. An RTF document is read whole and
// copied once for the reader; its text can be three times as long (a byte of a code
// page becomes up to three of UTF-8) and is held twice, as read and in the buffer, which
// indexes it too.
std::uint64_t loadNeeds(std::uint64_t size, bool rtf) {
    if (!rtf) {
        return size + size / 32;
    }
    const std::uint64_t text = 3 * size;
    return 2 * size + 2 * text + (size + text) / 32;
}

bool startsAsRtf(const FileReader& file) {
    char head[5];
    std::size_t used = 0;
    while (used < sizeof head) {
        const std::size_t got = file.readAt(used, head + used, sizeof head - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    return looksLikeRtf(std::string_view(head, used));
}

} // namespace

void ensureMemoryToLoad(const FileReader& file) {
    const std::optional<std::uint64_t> available = availableMemory();
    if (!available) {
        return;
    }
    const std::uint64_t size = file.sizeWhenOpened();
    // Past what is available nothing more need be asked, and the sums below cannot
    // overflow.
    if (size > *available || loadNeeds(size, startsAsRtf(file)) > *available) {
        throw TableError::failedToLoad();
    }
}

} // namespace quorvel
