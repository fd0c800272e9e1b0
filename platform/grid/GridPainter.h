#pragma once

#include "platform/grid/StringGrid.h"

#include <QRect>

class QPainter;

namespace quorvel::platform {

class GridAxis;

// Paints a StringGrid for one paint event: each visible cell that the area touches, and
// the lines after the cells. A fixed cell is raised as a button, a selected one drawn in
// the highlight colours, the current one framed while the grid or its editor has the
// keyboard focus; the draw-cell handler draws after the cell's default text.
class GridPainter {
public:
    // focused: the grid or its editor has the keyboard focus. All of them outlive the
    // painter.
    GridPainter(const StringGrid& grid, const GridAxis& cols, const GridAxis& rows, bool focused,
                const StringGrid::DrawCellHandler& onDrawCell)
        : m_grid(grid), m_cols(cols), m_rows(rows), m_focused(focused), m_onDrawCell(onDrawCell) {}

    void paint(QPainter& painter, const QRect& area) const;

private:
    void paintCell(QPainter& painter, int col, int row, const QRect& rect) const;

    const StringGrid& m_grid;
    const GridAxis& m_cols;
    const GridAxis& m_rows;
    bool m_focused;
    const StringGrid::DrawCellHandler& m_onDrawCell;
};

} // namespace quorvel::platform
