#include "ui/DocumentCells.h"

#include "table/CellGrid.h"

#include <utility>

namespace quorvel {

const std::string& DocumentCells::cell(int col, int row) const {
    return m_cells.cell(col, row);
}

void DocumentCells::setCell(int col, int row, std::string text) {
    m_cells.setCell(col, row, std::move(text));
}

} // namespace quorvel
