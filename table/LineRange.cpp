#include "LineRange.h"

#include "TableBytes.h"
#include "TableError.h"

#include <new>

namespace quorvel {

void LineRange::read(const TableBytes& bytes, std::uint64_t begin, std::uint64_t end) {
    // The byte before the range tells whether a line begins at its start; a CR at its end
    // needs the byte after it, and the last line its head.
    const std::uint64_t first = begin > 0 ? begin - 1 : 0;
    const std::uint64_t last =
        std::min<std::uint64_t>(end + RowFill::MaxLineLength + 1, bytes.size());
    m_used = static_cast<std::size_t>(last - first);
    try {
        if (m_block.size() < m_used) {
            m_block.resize(m_used);
        }
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
    bytes.read(first, m_block.data(), m_used);
    const std::string_view text(m_block.data(), m_used);
    const auto from = static_cast<std::size_t>(begin - first);
    m_to = static_cast<std::size_t>(end - first);
    m_firstStart = LineSplitter::firstLineStart(text, from);
    m_lineCount = LineSplitter::countLineStarts(text, from, m_to);
}

} // namespace quorvel
