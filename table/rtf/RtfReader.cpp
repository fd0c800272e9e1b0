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
// What the text's block is sized for past the text a document projects to.
constexpr std::size_t ProjectionSlack = std::size_t{64} << 10;

} // namespace

TextBlock rtfText(std::string_view rtf) {
    RtfScanner reader(rtf.size());
    reader.read(rtf, true);
    return reader.take();
}

TextBlock rtfText(std::uint64_t size, const ReadExactly& read) {
    // The text's block is sized as the document goes: after each piece, where the text the
    // whole document gives at the rate of what has been read is more than the block was last
    // sized for, for that text with an eighth more. So a document of text longer than itself
    // (8-bit characters, each up to three bytes of text) grows its block once, early, while
    // little is in it, and then not again: the rate drifts by less than an eighth.
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(size, PieceSize));
    RtfScanner reader(capacity);
    auto piece = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 1));
    std::size_t held = 0;       // bytes of a token carried over from the piece before
    std::size_t projection = 0; // the text the block was last sized for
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
        const std::uint64_t taken = std::max<std::uint64_t>(offset - (held - used), 1);
        const auto projected = static_cast<std::size_t>(std::min<long double>(
            static_cast<long double>(reader.textSize()) / static_cast<long double>(taken) *
                static_cast<long double>(size),
            3.0L * static_cast<long double>(size)));
        if (projected > projection) {
            projection = projected + projected / 8 + ProjectionSlack;
            reader.reserve(projection);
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
