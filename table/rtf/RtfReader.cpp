#include "table/rtf/RtfReader.h"

// The scanner and the document's state are this file's own, defined where it can inline
// them into its loop.
#define QUORVEL_RTF_READER_OWN
#include "table/rtf/RtfScanner.inc"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace quorvel {
namespace {

// The document is read a piece of this size at a time, that piece's memory used again.
constexpr std::size_t PieceSize = std::size_t{1} << 20;

} // namespace

TextBlock rtfText(std::string_view rtf) {
    RtfScanner reader(rtf.size());
    reader.read(rtf, true);
    return reader.take();
}

TextBlock rtfText(std::uint64_t size, const ReadExactly& read) {
    // The text's block is sized for the most a document gives, three bytes of text for each
    // byte of it, so that it never grows and is copied: only what the text fills takes
    // memory, on Linux, and the memory check has weighed the whole of it.
    RtfScanner reader(static_cast<std::size_t>(size) * 3 + 64);
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(size, PieceSize));
    auto piece = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 1));
    std::size_t held = 0; // bytes of a token carried over from the piece before
    for (std::uint64_t offset = 0; !reader.finished();) {
        const auto more =
            static_cast<std::size_t>(std::min<std::uint64_t>(capacity - held, size - offset));
        read(offset, piece.get() + held, more);
        offset += more;
        held += more;
        const bool last = offset == size;
        const std::size_t used = reader.read(std::string_view(piece.get(), held), last);
        if (last) {
            break;
        }
        held -= used;
        if (held > capacity / 2) {
            // A control word of many letters or digits: the piece grows to hold it whole.
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), piece.get() + used, held);
            piece = std::move(larger);
        } else if (held > 0) {
            std::memmove(piece.get(), piece.get() + used, held);
        }
    }
    return reader.take();
}

} // namespace quorvel
