#pragma once

#include "table/CellGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace quorvel {

// One line cut into the cells of a grid row: the one rule by which the grid fills its
// rows. The batch command, which prints only the first cell and the mask, finds those
// without cutting (MaskScan), tested to give what this gives. The cells are views into
// the line (column 0 into this object), valid while both live.
class RowFill {
public:
    // Only this much of a line reaches its row; the buffer keeps the rest.
    static constexpr std::size_t MaxLineLength = 4096;

    // lineIndex counts from 0; column 0 shows it counted from 1.
    RowFill(std::size_t lineIndex, std::string_view line);

    RowFill(const RowFill&) = delete;
    RowFill& operator=(const RowFill&) = delete;

    // Throws std::out_of_range for a column outside the grid.
    std::string_view cell(int col) const {
        if (col < 0 || col >= CellGrid::ColCount) {
            throw std::out_of_range("cell outside the row");
        }
        if (col == 0) {
            return std::string_view(m_number.data(), m_numberLength);
        }
        const auto cut = static_cast<std::size_t>(col);
        if (cut == LastCol) {
            return std::string_view(m_line + m_restBegin, m_lineLength - m_restBegin);
        }
        if (cut > m_filled) {
            return {}; // a cut with no TAB left
        }
        const std::size_t begin = cut == 1 ? 0 : m_tabs[cut - 2] + 1u;
        return std::string_view(m_line + begin, m_tabs[cut - 1] - begin);
    }

    // Bit c (c = 2 to 35) set when cell c is exactly "0", found while cutting: the mask
    // reads these instead of comparing every cell again.
    std::uint64_t zeroCells() const { return m_zeroCells; }

    // The cut needs the first 37 TABs of a line.
    static constexpr std::size_t TabsUsed = 37;
    using Offset = std::uint16_t;

private:
    static constexpr std::size_t LastCol = CellGrid::ColCount - 1;
    static_assert(MaxLineLength <= 0xffff);

    void cut(std::string_view text);

    // Cells 1 to 35 are kept as the offsets of the TABs that end them, found in one pass;
    // a row is filled millions of times by the batch command, and most of its cells are
    // read once if at all.
    std::array<char, 20> m_number;
    std::size_t m_numberLength;
    const char* m_line;
    std::size_t m_lineLength = 0; // of the used part
    std::size_t m_filled = 0;     // cells 1 to m_filled end at a TAB
    std::size_t m_restBegin = 0;  // where the last cell begins
    std::uint64_t m_zeroCells = 0;
    std::array<Offset, TabsUsed> m_tabs; // only the first m_filled are read
};

} // namespace quorvel
