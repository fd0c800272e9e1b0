#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Where the lines of a text begin and end: CR LF, a lone CR and a lone LF each end one,
// and a break at the very end does not start another line. The text in memory, the
// batch command's byte ranges and Save all cut lines through this.
//
// A position p > 0 begins a line when the byte before it ends a break: an LF, or a CR
// that no LF follows. Position 0 begins the first line of a text that is not empty. So a
// range of a text can be told its lines from its own bytes and the one before it.
class LineSplitter {
public:
    // Offset of the first CR or LF at or after from, or text.size() when there is none.
    static std::size_t findBreak(std::string_view text, std::size_t from);

    // Whether a break ends at text[q]: an LF, or a CR that no LF follows.
    static bool endsBreak(std::string_view text, std::size_t q) {
        return text[q] == '\n' ||
               (text[q] == '\r' && (q + 1 == text.size() || text[q + 1] != '\n'));
    }

    // Where the line after the one that a break at text[at] ends begins.
    static std::size_t afterBreak(std::string_view text, std::size_t at) {
        return at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    }

    // The first line start at or after from; text.size() when none is in text. When from
    // is 0, text begins at the start of its file; otherwise text[from - 1] is the byte
    // before from, and text must hold at least one byte past a CR it may have to look at.
    static std::size_t firstLineStart(std::string_view text, std::size_t from);

    // The number of line starts in [from, to), under the same terms; to <= text.size().
    // One pass of sixteen bytes at a time: a file of empty lines costs what its bytes do.
    static std::size_t countLineStarts(std::string_view text, std::size_t from, std::size_t to);

    // The start of line n (from 0) of those that start at or after from, under the same
    // terms; text.size() when text holds fewer.
    static std::size_t nthLineStart(std::string_view text, std::size_t from, std::size_t n);
};

} // namespace quorvel
