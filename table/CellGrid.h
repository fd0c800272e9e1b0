#pragma once

#include <array>
#include <string>

namespace quorvel {

// The 37 x 39 cells shown in the window, addressed (column, row) from 0. Cells hold the
// file's bytes as they are; the window may edit them, the file never sees it.
class CellGrid {
public:
    static constexpr int ColCount = 37;
    static constexpr int RowCount = 39;

    // Both throw std::out_of_range for a cell outside the grid.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);

private:
    static std::size_t indexOf(int col, int row);

    std::array<std::string, ColCount * RowCount> m_cells;
};

} // namespace quorvel
