#include "table/files/MemoryCheck.h"

#include "table/files/TableError.h"

namespace quorvel {

namespace {

// What holding the text of a file of size bytes takes at its peak: the text, with the
// buffer's line index of 8 bytes for every 256. An RTF document is read a piece at a time,
// but its text can be three times as long (a byte of a code page becomes up to three of
// UTF-8), in a block that grows by doubling and keeps its old part for the moment of a
// growth.
std::uint64_t loadNeeds(std::uint64_t size, bool rtf) {
    if (!rtf) {
        return size + size / 32;
    }
    const std::uint64_t text = 3 * size;
    return text + size + text / 32;
}

} // namespace

bool canHoldInMemory(std::uint64_t bytes) {
    const std::optional<std::uint64_t> available = availableMemory();
    return !available || bytes <= *available;
}

void ensureMemoryToLoad(std::uint64_t size, bool rtf) {
    const std::optional<std::uint64_t> available = availableMemory();
    if (!available) {
        return;
    }
    // Past what is available nothing more need be asked, and the sums below cannot
    // overflow.
    if (size > *available || loadNeeds(size, rtf) > *available) {
        throw TableError::failedToLoad();
    }
}

} // namespace quorvel
