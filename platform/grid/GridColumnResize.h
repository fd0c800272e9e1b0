#pragma once

#include "platform/grid/GridAxis.h"

#include <QPoint>

namespace quorvel::platform {

// Resizing a StringGrid's columns by the mouse: a column's right border in the title row
// is a grip, and while it is dragged the column is as wide as the pointer makes it. Only
// the columns that scroll resize, and none narrower than MinWidth.
class GridColumnResize {
public:
    static constexpr int MinWidth = 4;

    // The axes live as long as this.
    GridColumnResize(const GridAxis& cols, const GridAxis& rows) : m_cols(cols), m_rows(rows) {}

    // The column whose grip a point of the viewport is on, or -1.
    int gripAt(QPoint pos) const;
    // A press of the button at pos begins a resize where it is on a grip; true when it did.
    bool press(QPoint pos) {
        m_col = gripAt(pos);
        return m_col >= 0;
    }
    bool isResizing() const { return m_col >= 0; }
    // While resizing: the column, and its width for the pointer at x.
    int column() const { return m_col; }
    int widthAt(int x) const;
    void release() { m_col = -1; }

private:
    const GridAxis& m_cols;
    const GridAxis& m_rows;
    int m_col = -1; // the column being resized
};

} // namespace quorvel::platform
