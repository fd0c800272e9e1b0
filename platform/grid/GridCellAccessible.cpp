#include "platform/grid/GridCellAccessible.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

#include <QWidget>
#include <QWindow>

namespace quorvel::platform {

GridCellAccessible::GridCellAccessible(StringGrid* grid, int col, int row)
    : m_grid(grid), m_col(col), m_row(row) {}

bool GridCellAccessible::isValid() const {
    return m_grid != nullptr && m_col < m_grid->colCount() && m_row < m_grid->rowCount();
}

QWindow* GridCellAccessible::window() const {
    return m_grid != nullptr ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::table() const {
    return m_grid != nullptr ? GridAccessible::of(m_grid) : nullptr;
}

bool GridCellAccessible::isFixed() const {
    return m_col < m_grid->fixedCols() || m_row < m_grid->fixedRows();
}

bool GridCellAccessible::isEdited() const {
    return m_grid->isEditorOpen() && m_grid->col() == m_col && m_grid->row() == m_row;
}

// Children: the editor while it is open here -------------------------------------------

int GridCellAccessible::childCount() const {
    return isValid() && isEdited() ? 1 : 0;
}

QAccessibleInterface* GridCellAccessible::child(int index) const {
    return index == 0 && childCount() == 1
               ? QAccessible::queryAccessibleInterface(m_grid->inplaceEditor())
               : nullptr;
}

int GridCellAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child == this->child(0) ? 0 : -1;
}

QAccessibleInterface* GridCellAccessible::childAt(int x, int y) const {
    QAccessibleInterface* editor = child(0);
    return editor != nullptr && editor->rect().contains(x, y) ? editor : nullptr;
}

// What it says and where it is ----------------------------------------------------------

QString GridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    if (t == QAccessible::Description) {
        const GridAccessible* grid = GridAccessible::of(m_grid);
        return grid != nullptr ? grid->cellDescription(m_col, m_row) : QString();
    }
    return t == QAccessible::Name ? m_grid->shownText(m_col, m_row) : QString();
}

QRect GridCellAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect cell = m_grid->cellRect(m_col, m_row);
    if (cell.isEmpty()) {
        return {};
    }
    return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role GridCellAccessible::role() const {
    if (!isValid()) {
        return QAccessible::Cell;
    }
    if (m_row < m_grid->fixedRows()) {
        return QAccessible::ColumnHeader;
    }
    return m_col < m_grid->fixedCols() ? QAccessible::RowHeader : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (!m_grid->isVisible()) {
        state.invisible = true;
    }
    // Scrolled out of view, or past the viewport's edge.
    const QRect cell = m_grid->cellRect(m_col, m_row);
    if (cell.isEmpty() || !m_grid->viewport()->rect().intersects(cell) || state.invisible) {
        state.offscreen = true;
    }
    if (isFixed()) {
        state.readOnly = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.focused = m_grid->hasFocus() && m_grid->col() == m_col && m_grid->row() == m_row;
    state.selected = isSelected();
    state.editable = m_grid->editingEnabled();
    state.readOnly = !state.editable;
    return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TableCellInterface:
        return static_cast<QAccessibleTableCellInterface*>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
    default:
        return nullptr;
    }
}

// Table cell ---------------------------------------------------------------------------

bool GridCellAccessible::isSelected() const {
    return isValid() && !isFixed() && m_grid->selection().contains(m_col, m_row);
}

// A cell's headers are the fixed cells of its column (the title row) and of its row (the
// line number and, while the lock is on, the first field); a header cell is among its own.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    GridAccessible* grid = isValid() ? GridAccessible::of(m_grid) : nullptr;
    if (grid == nullptr) {
        return headers;
    }
    for (int row = 0; row < m_grid->fixedRows(); ++row) {
        headers.append(grid->cell(m_col, row));
    }
    return headers;
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    GridAccessible* grid = isValid() ? GridAccessible::of(m_grid) : nullptr;
    if (grid == nullptr) {
        return headers;
    }
    for (int col = 0; col < m_grid->fixedCols(); ++col) {
        headers.append(grid->cell(col, m_row));
    }
    return headers;
}

// Action -------------------------------------------------------------------------------

QStringList GridCellAccessible::actionNames() const {
    if (!isValid() || isFixed()) {
        return {};
    }
    return {setFocusAction()};
}

void GridCellAccessible::doAction(const QString& actionName) {
    if (actionName != setFocusAction() || !isValid() || isFixed()) {
        return;
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentCell(m_col, m_row);
}

QStringList GridCellAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

} // namespace quorvel::platform
