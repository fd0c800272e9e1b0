#include "platform/grid/GridPainter.h"

#include "platform/grid/DrawCellState.h"
#include "platform/grid/GridAxis.h"
#include "platform/grid/GridCursor.h"

#include <QPainter>
#include <qdrawutil.h>
#include <vector>

namespace quorvel::platform {

namespace {

constexpr int TextInset = 2;

} // namespace

void GridPainter::paint(QPainter& painter, const QRect& area) const {
    const QPalette& colours = m_in.colours;
    painter.fillRect(area, colours.base());
    const std::vector<int> cols = m_in.cols.visible();
    const std::vector<int> rows = m_in.rows.visible();
    for (const int r : rows) {
        for (const int c : cols) {
            const QRect rect = cellRect(m_in.cols, m_in.rows, c, r);
            if (rect.intersects(area)) {
                paintCell(painter, c, r, rect);
            }
        }
    }
    // The lines right after each cell, both ways, fixed and scrolling cells alike.
    painter.setPen(colours.color(QPalette::Mid));
    const int right = m_in.cols.end() - 1;
    const int bottom = m_in.rows.end() - 1;
    for (const int c : cols) {
        const int x = m_in.cols.start(c) + m_in.cols.size(c);
        painter.drawLine(x, 0, x, bottom);
    }
    for (const int r : rows) {
        const int y = m_in.rows.start(r) + m_in.rows.size(r);
        painter.drawLine(0, y, right, y);
    }
}

void GridPainter::paintCell(QPainter& painter, int col, int row, const QRect& rect) const {
    DrawCellState state;
    state.fixed = col < m_in.cols.fixed() || row < m_in.rows.fixed();
    state.selected = !state.fixed && m_in.cursor.selection().contains(col, row);
    state.focused = QPoint(col, row) == m_in.cursor.current() && m_in.focused;

    const QPalette& colours = m_in.colours;
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(m_in.font);
    if (state.fixed) {
        painter.setBrush(colours.button());
        painter.setPen(colours.color(QPalette::ButtonText));
    } else if (state.selected) {
        painter.setBrush(colours.highlight());
        painter.setPen(colours.color(QPalette::HighlightedText));
    } else {
        painter.setBrush(colours.base());
        painter.setPen(colours.color(QPalette::Text));
    }
    painter.fillRect(rect, painter.brush());
    const QString text = m_in.cellText(col, row);
    if (!text.isEmpty()) {
        painter.drawText(rect.adjusted(TextInset, 0, -TextInset, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    if (m_in.onDrawCell) {
        m_in.onDrawCell(painter, col, row, rect, state);
    }
    painter.restore();

    if (state.fixed) {
        qDrawShadePanel(&painter, rect, colours, false, 1, nullptr);
    }
    if (state.focused) {
        painter.save();
        painter.setPen(QPen(colours.color(QPalette::HighlightedText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

} // namespace quorvel::platform
