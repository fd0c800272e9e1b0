#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The open file's lines, without their breaks. The text stays in one block as it was
// read; only the bounds of each line are kept beside it, so that a file of millions of
// lines costs little more than its own size.
class TextBuffer {
public:
    TextBuffer() = default;

    // Splits at CR LF, a lone CR and a lone LF. A break at the very end does not start
    // another line, so "a\r\n" and "a" are both the one line "a", and "" has no line.
    static TextBuffer fromText(std::string text);

    std::size_t lineCount() const { return m_lines.size(); }
    // Empty past the last line.
    std::string_view line(std::size_t i) const;

    // The lines in the form Save writes, each one followed by CR LF, handed to write in
    // pieces of bounded size, so that no second copy of the text is made.
    void writeCrLfText(const std::function<void(std::string_view)>& write) const;
    // The same joined into one string.
    std::string toCrLfText() const;

    void swap(TextBuffer& other) noexcept;

private:
    struct Bounds {
        std::size_t begin;
        std::size_t end;
    };

    std::string m_text;
    std::vector<Bounds> m_lines;
};

} // namespace quorvel
