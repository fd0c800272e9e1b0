#pragma once

#include "platform/grid/GridAxis.h"

#include <QPoint>
#include <QRect>
#include <Qt>
#include <optional>

namespace quorvel::platform {

// The current cell of a StringGrid and the selection's other corner, and the rules by which
// the move keys carry them: cell coordinates only, no widget. Both stay in the cells that
// scroll, as many as the grid's two axes now hold, fixed or not.
class GridCursor {
public:
    // Where a move key leads: to the cell (one that scrolls), for the current cell or, with Shift,
    // for the selection's other corner alone; Page Up and Page Down turn the view by as many rows
    // as they move, so that the cursor keeps its place on the screen.
    struct Move {
        QPoint to;
        bool extend = false;
        int turn = 0; // rows the view turns by
    };

    // The axes live as long as the cursor.
    GridCursor(const GridAxis& cols, const GridAxis& rows) : m_cols(cols), m_rows(rows) {}

    QPoint current() const { return m_current; }
    QPoint extent() const { return m_extent; }
    // In cells: left() and top() are the first column and row, right() and bottom() the last.
    QRect selection() const;

    // The nearest cell that scrolls.
    QPoint clamp(QPoint cell) const;
    // Moves the current cell to the nearest cell that scrolls and collapses the selection
    // to it, or with extend moves only the selection's other corner. Returns that cell.
    QPoint moveTo(QPoint cell, bool extend);
    // The selection shrinks to the current cell.
    void collapse() { m_extent = m_current; }
    // After the number of rows or columns, fixed or not, changed.
    void keepInRange();

    // Nothing for a key that moves nothing.
    std::optional<Move> keyMove(int key, Qt::KeyboardModifiers modifiers) const;

private:
    const GridAxis& m_cols;
    const GridAxis& m_rows;
    QPoint m_current;
    QPoint m_extent;
};

} // namespace quorvel::platform
