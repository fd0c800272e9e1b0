#include "platform/grid/GridCursor.h"

#include <algorithm>

namespace quorvel::platform {

QRect GridCursor::selection() const {
    return QRect(
        QPoint(std::min(m_current.x(), m_extent.x()), std::min(m_current.y(), m_extent.y())),
        QPoint(std::max(m_current.x(), m_extent.x()), std::max(m_current.y(), m_extent.y())));
}

QPoint GridCursor::clamp(QPoint cell) const {
    const int fixedCols = m_cols.fixed();
    const int fixedRows = m_rows.fixed();
    return QPoint(std::clamp(cell.x(), fixedCols, std::max(fixedCols, m_cols.count() - 1)),
                  std::clamp(cell.y(), fixedRows, std::max(fixedRows, m_rows.count() - 1)));
}

QPoint GridCursor::moveTo(QPoint cell, bool extend) {
    cell = clamp(cell);
    m_extent = cell;
    if (!extend) {
        m_current = cell;
    }
    return cell;
}

void GridCursor::keepInRange() {
    m_current = clamp(m_current);
    m_extent = clamp(m_extent);
}

std::optional<GridCursor::Move> GridCursor::keyMove(int key,
                                                    Qt::KeyboardModifiers modifiers) const {
    const bool extend = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const QPoint from = extend ? m_extent : m_current;
    const int firstCol = m_cols.fixed();
    const int firstRow = m_rows.fixed();
    const int lastCol = m_cols.count() - 1;
    const int lastRow = m_rows.count() - 1;
    Move move{from, extend};
    switch (key) {
    case Qt::Key_Left:
        move.to.rx() -= 1;
        break;
    case Qt::Key_Right:
        move.to.rx() += 1;
        break;
    case Qt::Key_Up:
        move.to.ry() -= 1;
        break;
    case Qt::Key_Down:
        move.to.ry() += 1;
        break;
    case Qt::Key_Home:
        move.to = ctrl ? QPoint(firstCol, firstRow) : QPoint(firstCol, from.y());
        break;
    case Qt::Key_End:
        move.to = ctrl ? QPoint(lastCol, lastRow) : QPoint(lastCol, from.y());
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        move.turn = key == Qt::Key_PageUp ? -m_rows.fullyVisible() : m_rows.fullyVisible();
        move.to.ry() += move.turn;
        break;
    default:
        return std::nullopt;
    }
    move.to = clamp(move.to);
    return move;
}

} // namespace quorvel::platform
