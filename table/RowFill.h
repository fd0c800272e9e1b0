#pragma once

#include "CellGrid.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace quorvel {

// One line cut into the cells of a grid row. The grid and the batch command both fill
// rows through this, so that a line gives the same cells in either. The cells are views
// into the line (column 0 into this object), valid while both live.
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
        return m_cells[static_cast<std::size_t>(col)];
    }

private:
    std::array<char, 24> m_number{};
    std::array<std::string_view, CellGrid::ColCount> m_cells{};
};

} // namespace quorvel
