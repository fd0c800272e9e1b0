#pragma once

#include "platform/grid/DrawCellState.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <functional>
#include <utility>

class QPainter;

namespace quorvel::platform {

class GridAxis;
class GridCursor;

// Paints a string grid for one paint event: each visible cell that the area touches, and
// the lines after the cells. A fixed cell is raised as a button, a selected one drawn in
// the highlight colours, the current one framed while the grid or its editor has the
// keyboard focus; the draw-cell handler draws after the cell's default text.
class GridPainter {
public:
    // What the painter reads of the grid; all of it outlives the painter.
    struct Input {
        const GridAxis& cols;
        const GridAxis& rows;
        const GridCursor& cursor; // the current cell and the selection
        bool focused;             // the grid or its editor has the keyboard focus
        std::function<QString(int col, int row)> cellText;
        const QPalette& colours;
        const QFont& font;
        const DrawCellHandler& onDrawCell;
    };

    explicit GridPainter(Input input) : m_in(std::move(input)) {}

    void paint(QPainter& painter, const QRect& area) const;

private:
    void paintCell(QPainter& painter, int col, int row, const QRect& rect) const;

    Input m_in;
};

} // namespace quorvel::platform
