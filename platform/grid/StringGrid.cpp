#include "platform/grid/StringGrid.h"

#include "platform/AccessKeys.h"
#include "platform/CodePage.h"
#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridCellStore.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/GridPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace quorvel::platform {

StringGrid::StringGrid(QWidget* parent) : StringGrid(DefaultColCount, DefaultRowCount, parent) {}

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent) : QAbstractScrollArea(parent) {
    connect(&m_editing, &GridEditing::textEdited, this, &StringGrid::writeEditedText);
    connect(&m_editing, &GridEditing::closeRequested, this, &StringGrid::closeEditor);
    connect(&m_editing, &GridEditing::moveRequested, this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                closeEditor(false);
                handleMoveKey(key, modifiers);
            });
    m_cols.setDefaultSize(DefaultColWidth);
    m_rows.setDefaultSize(DefaultRowHeight);
    m_cols.setCount(colCount);
    m_rows.setCount(rowCount);
    m_cols.setFixed(1);
    m_rows.setFixed(1);
    m_cursor.moveTo(QPoint(1, 1), false);

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    updateScrollBars();
}

StringGrid::~StringGrid() = default;

void StringGrid::setCellStore(GridCellStore* store) {
    closeEditor(false);
    m_store = store;
    viewport()->update();
}

QString StringGrid::cellText(int col, int row) const {
    if (m_store == nullptr || col < 0 || row < 0 || col >= colCount() || row >= rowCount()) {
        return {};
    }
    return fromCodePage(m_store->cell(col, row));
}

QString StringGrid::shownText(int col, int row) const {
    const QString text = cellText(col, row);
    return m_ampersandsMarkKeys ? platform::shownText(text) : text;
}

void StringGrid::invalidateCells() {
    // The edit was of text that is gone: neither the editor's text nor the one Esc would
    // put back may reach the new cells.
    closeEditor(false);
    viewport()->update();
    GridAccessible::cellsChanged(this, QRect(0, 0, colCount(), rowCount()));
}

void StringGrid::setColCount(int count) {
    closeEditor(false);
    m_cols.setCount(count);
    keepCellsInRange();
    GridAccessible::sizeChanged(this);
}

void StringGrid::setRowCount(int count) {
    closeEditor(false);
    m_rows.setCount(count);
    keepCellsInRange();
    GridAccessible::sizeChanged(this);
}

void StringGrid::setFixedRows(int count) {
    closeEditor(false);
    m_rows.setFixed(std::min(count, rowCount() - 1));
    keepCellsInRange();
}

// After the number of rows or columns, fixed or not, changed: the current cell and the
// selection stay inside the scrolling cells.
void StringGrid::keepCellsInRange() {
    m_cursor.keepInRange();
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setFixedCols(int count) {
    count = std::clamp(count, 0, std::max(colCount() - 1, 0));
    if (count == fixedCols()) {
        return;
    }
    closeEditor(false);
    const QPoint old = m_cursor.current();
    const QRect oldSelection = selection();
    m_cols.setFixed(count);
    updateScrollBars();
    m_cursor.moveTo(QPoint(count, fixedRows()), false);
    scrollTo(fixedCols(), fixedRows());
    viewport()->update();
    GridAccessible::rowHeadersChanged(this);
    cursorMoved(old, oldSelection);
}

void StringGrid::setDefaultColWidth(int width) {
    m_cols.setDefaultSize(width);
    sizesChanged();
}

void StringGrid::setDefaultRowHeight(int height) {
    m_rows.setDefaultSize(height);
    sizesChanged();
}

void StringGrid::setColWidth(int col, int width) {
    m_cols.setSize(col, width);
    sizesChanged();
}

// After a column width or row height changed: the scroll range and the editor follow.
void StringGrid::sizesChanged() {
    updateScrollBars();
    m_editing.place();
    viewport()->update();
}

void StringGrid::setCurrentCell(int col, int row) {
    closeEditor(false);
    moveTo(QPoint(col, row), false);
}

QPoint StringGrid::cellAt(QPoint pos) const {
    const QPoint cell(m_cols.indexAt(pos.x()), m_rows.indexAt(pos.y()));
    return cell.x() >= 0 && cell.y() >= 0 ? cell : QPoint(-1, -1);
}

QRect StringGrid::cellRect(int col, int row) const {
    return platform::cellRect(m_cols, m_rows, col, row);
}

void StringGrid::setEditingEnabled(bool enabled) {
    if (!enabled) {
        closeEditor(false);
    }
    if (enabled != m_editing.isEnabled()) {
        m_editing.setEnabled(enabled);
        GridAccessible::editingChanged(this);
    }
}

void StringGrid::setOnDrawCell(DrawCellHandler handler) {
    m_onDrawCell = std::move(handler);
    viewport()->update();
}

// Painting ----------------------------------------------------------------------------

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    GridPainter({.cols = m_cols,
                 .rows = m_rows,
                 .cursor = m_cursor,
                 .focused = hasFocusWithin(),
                 .cellText = [this](int c, int r) { return cellText(c, r); },
                 .colours = palette(),
                 .font = font(),
                 .onDrawCell = m_onDrawCell})
        .paint(painter, event->rect());
}

// Keyboard ----------------------------------------------------------------------------

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (handleMoveKey(key, modifiers)) {
        return;
    }
    if (m_editing.isEnabled()) {
        if (key == Qt::Key_F2) {
            openEditor(cellText(col(), row()), false);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (isEditorOpen()) {
                closeEditor(false);
            } else {
                openEditor(cellText(col(), row()), true);
            }
            return;
        }
        const QString typed = event->text();
        const bool command = (modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0;
        if (!command && !typed.isEmpty() && typed.at(0).isPrint()) {
            openEditor(typed, false);
            writeEditedText(typed);
            return;
        }
    }
    // Tab never gets here: QWidget::event hands it to focusNextPrevChild.
    event->ignore();
}

bool StringGrid::handleMoveKey(int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<GridCursor::Move> move = m_cursor.keyMove(key, modifiers);
    if (!move) {
        return false;
    }
    if (move->turn != 0) {
        scrollTo(leftCol(), std::clamp(topRow() + move->turn, fixedRows(), m_rows.lastFirst()));
    }
    moveTo(move->to, move->extend);
    return true;
}

// Mouse -------------------------------------------------------------------------------

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (focusPolicy() & Qt::ClickFocus) {
        setFocus(Qt::MouseFocusReason);
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (m_columnResize.press(pos)) {
        return;
    }
    const QPoint cell(m_cols.indexAt(pos.x()), m_rows.indexAt(pos.y()));
    if (cell.x() < 0 || cell.y() < 0 || isFixed(cell.x(), cell.y())) {
        return;
    }
    if (m_editing.isEnabled()) {
        if (cell == m_cursor.current()) {
            openEditor(cellText(col(), row()), true);
        } else {
            closeEditor(false);
            moveTo(cell, false);
        }
        return;
    }
    moveTo(cell, (event->modifiers() & Qt::ShiftModifier) != 0);
    m_selecting = true;
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_columnResize.isResizing()) {
        setColWidth(m_columnResize.column(), m_columnResize.widthAt(pos.x()));
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        // Outside the cells the nearest visible cell counts, so a drag may leave the grid.
        const int x = std::clamp(pos.x(), 0, std::max(m_cols.end() - 1, 0));
        const int y = std::clamp(pos.y(), 0, std::max(m_rows.end() - 1, 0));
        const QPoint cell(m_cols.indexAt(x), m_rows.indexAt(y));
        if (cell.x() >= 0 && cell.y() >= 0) {
            if (m_cursor.clamp(cell) != m_cursor.extent()) {
                const QRect oldSelection = selection();
                m_cursor.moveTo(cell, true);
                viewport()->update();
                cursorMoved(m_cursor.current(), oldSelection, true);
            }
        }
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (m_columnResize.gripAt(pos) >= 0) {
            viewport()->setCursor(Qt::SplitHCursor);
        } else {
            viewport()->unsetCursor();
        }
    }
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_columnResize.release();
    }
}

// Scrolling ---------------------------------------------------------------------------

void StringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    m_editing.place();
}

void StringGrid::scrollContentsBy(int, int) {
    syncFromScrollBars();
    m_editing.place();
    viewport()->update();
}

void StringGrid::updateScrollBars() {
    m_cols.setExtent(viewport()->width());
    m_rows.setExtent(viewport()->height());
    horizontalScrollBar()->setRange(0, m_cols.lastFirst() - fixedCols());
    horizontalScrollBar()->setPageStep(m_cols.fullyVisible());
    verticalScrollBar()->setRange(0, m_rows.lastFirst() - fixedRows());
    verticalScrollBar()->setPageStep(m_rows.fullyVisible());
    syncFromScrollBars();
}

void StringGrid::syncFromScrollBars() {
    m_cols.setFirst(fixedCols() + horizontalScrollBar()->value());
    m_rows.setFirst(fixedRows() + verticalScrollBar()->value());
}

void StringGrid::scrollTo(int leftCol, int topRow) {
    horizontalScrollBar()->setValue(leftCol - fixedCols());
    verticalScrollBar()->setValue(topRow - fixedRows());
    syncFromScrollBars();
    m_editing.place();
    viewport()->update();
}

void StringGrid::scrollIntoView(QPoint cell) {
    scrollTo(m_cols.firstToShow(cell.x()), m_rows.firstToShow(cell.y()));
}

// Current cell and selection ------------------------------------------------------------

void StringGrid::moveTo(QPoint cell, bool extend) {
    const QPoint old = m_cursor.current();
    const QRect oldSelection = selection();
    scrollIntoView(m_cursor.moveTo(cell, extend));
    viewport()->update();
    cursorMoved(old, oldSelection, extend);
}

void StringGrid::cursorMoved(QPoint old, QRect oldSelection, bool extended) {
    if (selection() != oldSelection) {
        GridAccessible::selectionChanged(this, oldSelection, extended);
    }
    if (m_cursor.current() != old) {
        tellCurrentCell(old);
        emit currentCellChanged(col(), row());
    }
}

bool StringGrid::isFixed(int col, int row) const {
    return col < fixedCols() || row < fixedRows();
}

bool StringGrid::hasFocusWithin() const {
    return hasFocus() || m_editing.editor()->hasFocus();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // The toolkit tells screen readers of the grid's focus once this returns; the current
    // cell's focus must come after it, unless the cursor has told of its cell by then.
    if (QAccessible::isActive()) {
        m_cellFocusPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::exchange(m_cellFocusPending, false)) {
                    GridAccessible::currentCellMoved(this, m_cursor.current());
                }
            },
            Qt::QueuedConnection);
    }
}

// Once: a screen reader that sees the same focus twice takes the later one.
void StringGrid::tellCurrentCell(QPoint old) {
    m_cellFocusPending = false;
    GridAccessible::currentCellMoved(this, old);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// In-place editor -----------------------------------------------------------------------

void StringGrid::openEditor(const QString& text, bool selectAll) {
    if (!m_editing.isEnabled()) {
        return;
    }
    std::string textBefore = m_store != nullptr ? m_store->cell(col(), row()) : std::string();
    const QRect oldSelection = selection();
    m_cursor.collapse();
    cursorMoved(m_cursor.current(), oldSelection);
    scrollIntoView(m_cursor.current());
    m_editing.open(text, selectAll, std::move(textBefore));
}

// Esc puts back the text the cell had when the editor opened; the edits in between have
// already reached the store, so restoring is one more write.
void StringGrid::closeEditor(bool restore) {
    if (!m_editing.isOpen()) {
        return;
    }
    if (restore && m_store != nullptr) {
        m_store->setCell(col(), row(), m_editing.textBeforeEdit());
        GridAccessible::cellsChanged(this, QRect(col(), row(), 1, 1));
    }
    m_editing.close();
}

void StringGrid::writeEditedText(const QString& text) {
    if (m_store != nullptr) {
        m_store->setCell(col(), row(), toCodePage(text));
        GridAccessible::cellsChanged(this, QRect(col(), row(), 1, 1));
    }
    viewport()->update(cellRect(col(), row()));
}

} // namespace quorvel::platform
