#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A run of whole lines of a file, as LineReader hands them out: a reused block of text
// and the bounds of each line in it, so that reading a block allocates nothing once the
// block has grown to size.
class LineBlock {
public:
    // Index in the file of the block's first line, from 0.
    std::size_t firstLine() const { return m_firstLine; }
    std::size_t lineCount() const { return m_lines.size(); }
    // Line firstLine() + i of the file, without its break; i must be below lineCount().
    std::string_view line(std::size_t i) const {
        return std::string_view(m_text).substr(m_lines[i].begin, m_lines[i].end - m_lines[i].begin);
    }

private:
    friend class LineReader;

    struct Bounds {
        std::size_t begin;
        std::size_t end;
    };

    std::size_t m_firstLine = 0;
    std::string m_text;
    std::vector<Bounds> m_lines;
};

} // namespace quorvel
