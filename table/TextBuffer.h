#pragma once

#include "table/rtf/TextBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvel {

// The open file's lines, without their breaks. The text stays in one block as it was
// read, and nothing is kept per line: beside it only the number of lines that begin
// before each stretch of a few hundred bytes, so that a file of millions of empty lines
// costs little more than its own size, and line i is found by a search and a short scan.
class TextBuffer {
public:
    TextBuffer() = default;

    // Splits at CR LF, a lone CR and a lone LF. A break at the very end does not start
    // another line, so "a\r\n" and "a" are both the one line "a", and "" has no line.
    static TextBuffer fromText(std::string_view text);
    // The same for text handed over whole, which the buffer keeps as it is.
    static TextBuffer fromBlock(TextBlock text);

    // The text of size bytes that read gives, the bytes of a table's file. A large text is
    // read in pieces by a few threads at once, each finding the line starts of its piece
    // while it is in the cache; a system that gives no threads has it all read by the
    // calling one. Throws what read throws, and std::bad_alloc.
    static TextBuffer fromBytes(std::size_t size, const ReadExactly& read);

    std::size_t lineCount() const { return m_lineCount; }
    // At most the first most characters of line i; empty past the last line. Only what
    // is returned is scanned, so the head of a line of any length comes at once.
    std::string_view line(std::size_t i, std::size_t most = std::string_view::npos) const;

    // The lines in the form Save writes, each one followed by CR LF, handed to write in
    // pieces: runs that already end in CR LF straight from the text, the rest gathered in
    // pieces of bounded size, so that no second copy of the text is made.
    void writeCrLfText(const std::function<void(std::string_view)>& write) const;
    // All of the text as it was read, its breaks included.
    std::string_view text() const { return {m_text.get(), m_size}; }

    void swap(TextBuffer& other) noexcept;

private:
    // The bytes each entry of m_startsBefore stands for.
    static constexpr std::size_t Stretch = 256;

    // Counts the stretches from first to last (excluded) into m_startsBefore[k + 1].
    void countStretches(std::size_t first, std::size_t last);
    // Turns the counts into the numbers of lines before each stretch.
    void sumStretches();

    std::unique_ptr<char[]> m_text; // written before it is read: never cleared first
    std::size_t m_size = 0;
    // Entry k: the lines that begin before byte k * Stretch; one entry more than stretches.
    std::vector<std::uint64_t> m_startsBefore;
    std::size_t m_lineCount = 0;
};

} // namespace quorvel
