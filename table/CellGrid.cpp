#include "table/CellGrid.h"

#include <stdexcept>

namespace quorvel {

const std::string& CellGrid::cell(int col, int row) const {
    return m_cells[indexOf(col, row)];
}

void CellGrid::setCell(int col, int row, std::string text) {
    m_cells[indexOf(col, row)] = std::move(text);
}

std::size_t CellGrid::indexOf(int col, int row) {
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount) {
        throw std::out_of_range("cell outside the grid");
    }
    return static_cast<std::size_t>(row) * ColCount + static_cast<std::size_t>(col);
}

} // namespace quorvel
