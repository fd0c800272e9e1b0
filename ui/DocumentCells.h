#pragma once

#include "platform/grid/GridCellStore.h"

#include <string>

namespace quorvel {

class CellGrid;

// Lets the window's grid show and edit the document's cells: the grid itself keeps no
// text, so an edit lands in the document's cell and never in its lines.
class DocumentCells : public platform::GridCellStore {
public:
    explicit DocumentCells(CellGrid& cells) : m_cells(cells) {}

    const std::string& cell(int col, int row) const override;
    void setCell(int col, int row, std::string text) override;

private:
    CellGrid& m_cells;
};

} // namespace quorvel
