#include "platform/grid/GridAccessible.h"

#include "platform/AnnouncementAccessible.h"
#include "platform/grid/GridCellAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

#include <QStringList>
#include <utility>

namespace quorvel::platform {

namespace {

// A change of the selection larger than this is told by the table alone, not cell by cell.
constexpr int MostCellsTold = 64;

} // namespace

GridAccessible::GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // The cells have no object of their own that would take them along.
    for (const QAccessible::Id id : std::as_const(m_cells)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

GridAccessible* GridAccessible::of(StringGrid* grid) {
    return dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

StringGrid* GridAccessible::grid() const {
    return static_cast<StringGrid*>(widget());
}

int GridAccessible::indexOf(int col, int row) const {
    return row * grid()->colCount() + col;
}

QAccessibleInterface* GridAccessible::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= grid()->colCount() || row >= grid()->rowCount()) {
        return nullptr;
    }
    const QPoint key(col, row);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend()) {
        if (QAccessibleInterface* made = QAccessible::accessibleInterface(*found)) {
            return made;
        }
    }
    auto* made = new GridCellAccessible(grid(), col, row);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

// Events -------------------------------------------------------------------------------

void GridAccessible::currentCellMoved(StringGrid* grid, QPoint from) {
    if (!QAccessible::isActive()) {
        return;
    }
    GridAccessible* table = of(grid);
    if (table == nullptr) {
        return;
    }
    const QPoint to(grid->col(), grid->row());
    const bool alongRow = grid->hasFocus() && from.y() == to.y() && from.x() != to.x();
    // Told before the focus, so that the reader has the description when it reads the cell.
    table->tellRowAt(alongRow ? to : QPoint(-1, -1));
    if (!grid->hasFocus()) {
        return;
    }
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(table->indexOf(grid->col(), grid->row()));
    QAccessible::updateAccessibility(&event);
}

void GridAccessible::selectionChanged(StringGrid* grid, QRect before, bool extended) {
    if (!QAccessible::isActive()) {
        return;
    }
    const GridAccessible* table = of(grid);
    if (table == nullptr) {
        return;
    }
    const QRect after = grid->selection();
    const QRect both = before.united(after);
    if (both.width() * both.height() <= MostCellsTold) {
        for (int row = both.top(); row <= both.bottom(); ++row) {
            for (int col = both.left(); col <= both.right(); ++col) {
                const bool was = before.contains(col, row);
                const bool is = after.contains(col, row);
                if (was != is) {
                    QAccessibleEvent event(grid, is ? QAccessible::SelectionAdd
                                                    : QAccessible::SelectionRemove);
                    event.setChild(table->indexOf(col, row));
                    QAccessible::updateAccessibility(&event);
                }
            }
        }
    }
    QAccessibleEvent event(grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
    if (extended) {
        const QString first = table->placeText(after.left(), after.top());
        AnnouncementAccessible::announce(
            grid, after.width() * after.height() == 1
                      ? QStringLiteral("%1 selected").arg(first)
                      : QStringLiteral("%1 through %2 selected")
                            .arg(first, table->placeText(after.right(), after.bottom())));
    }
}

void GridAccessible::cellsChanged(StringGrid* grid, QRect cells) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstColumn(cells.left());
    event.setLastColumn(cells.right());
    event.setFirstRow(cells.top());
    event.setLastRow(cells.bottom());
    QAccessible::updateAccessibility(&event);
    // A screen reader may keep the names it has read: the cells it knows tell theirs anew,
    // and the cell that says its row its description, whose headers may be others too.
    if (const GridAccessible* table = of(grid)) {
        table->tellMadeCells(QAccessible::NameChanged, cells);
        if (cells.contains(QPoint(0, table->m_rowTold.y()))) {
            table->tellRowToldAnew();
        }
    }
}

void GridAccessible::editingChanged(StringGrid* grid) {
    if (!QAccessible::isActive()) {
        return;
    }
    const GridAccessible* table = of(grid);
    if (table == nullptr) {
        return;
    }
    QAccessible::State editable;
    editable.editable = true;
    editable.readOnly = true;
    for (auto made = table->m_cells.cbegin(); made != table->m_cells.cend(); ++made) {
        if (made.key().x() >= grid->fixedCols() && made.key().y() >= grid->fixedRows()) {
            QAccessibleStateChangeEvent event(grid, editable);
            event.setChild(table->indexOf(made.key().x(), made.key().y()));
            QAccessible::updateAccessibility(&event);
        }
    }
}

void GridAccessible::rowHeadersChanged(StringGrid* grid) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(grid, QAccessible::TableRowHeaderChanged);
    QAccessible::updateAccessibility(&event);
    // The headers the cell that says its row says are others.
    if (const GridAccessible* table = of(grid)) {
        table->tellRowToldAnew();
    }
}

void GridAccessible::sizeChanged(StringGrid* grid) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void GridAccessible::tellRowToldAnew() const {
    if (m_rowTold.x() >= 0) {
        tellMadeCells(QAccessible::DescriptionChanged, QRect(m_rowTold, QSize(1, 1)));
    }
}

void GridAccessible::tellMadeCells(QAccessible::Event type, QRect cells) const {
    for (auto made = m_cells.cbegin(); made != m_cells.cend(); ++made) {
        if (cells.contains(made.key())) {
            QAccessibleEvent event(grid(), type);
            event.setChild(indexOf(made.key().x(), made.key().y()));
            QAccessible::updateAccessibility(&event);
        }
    }
}

void GridAccessible::tellRowAt(QPoint cell) {
    if (cell == m_rowTold) {
        return;
    }
    const QPoint before = std::exchange(m_rowTold, cell);
    for (const QPoint changed : {before, cell}) {
        if (changed.x() >= 0) {
            QAccessibleEvent event(grid(), QAccessible::DescriptionChanged);
            event.setChild(indexOf(changed.x(), changed.y()));
            QAccessible::updateAccessibility(&event);
        }
    }
}

QString GridAccessible::cellDescription(int col, int row) const {
    return QPoint(col, row) == m_rowTold ? rowDescription(row) : QString();
}

QString GridAccessible::placeText(int col, int row) const {
    QString title = columnDescription(col);
    if (title.isEmpty()) {
        title = QStringLiteral("column %1").arg(col);
    }
    const QString header = grid()->fixedCols() > 0 ? grid()->shownText(0, row) : QString();
    return header.isEmpty() ? title : title + u' ' + header;
}

// Children -----------------------------------------------------------------------------

int GridAccessible::childCount() const {
    return grid()->colCount() * grid()->rowCount();
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const int cols = grid()->colCount();
    if (index < 0 || index >= childCount() || cols == 0) {
        return nullptr;
    }
    return cell(index % cols, index / cols);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Asking for an interface changes nothing, but Qt's call is not const.
    QAccessibleTableCellInterface* cellInterface =
        child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (cellInterface == nullptr || cellInterface->table() != this) {
        return -1;
    }
    return indexOf(cellInterface->columnIndex(), cellInterface->rowIndex());
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint cell = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return this->cell(cell.x(), cell.y());
}

QAccessibleInterface* GridAccessible::focusChild() const {
    if (grid()->hasFocus()) {
        return cell(grid()->col(), grid()->row());
    }
    if (QWidget* editor = grid()->inplaceEditor(); editor->hasFocus()) {
        return QAccessible::queryAccessibleInterface(editor);
    }
    return nullptr;
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// Table --------------------------------------------------------------------------------

int GridAccessible::columnCount() const {
    return grid()->colCount();
}

int GridAccessible::rowCount() const {
    return grid()->rowCount();
}

int GridAccessible::selectedCellCount() const {
    const QRect selection = grid()->selection();
    return selection.width() * selection.height();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    const QRect selection = grid()->selection();
    QList<QAccessibleInterface*> cells;
    cells.reserve(selectedCellCount());
    for (int row = selection.top(); row <= selection.bottom(); ++row) {
        for (int col = selection.left(); col <= selection.right(); ++col) {
            cells.append(cell(col, row));
        }
    }
    return cells;
}

// A column's title is what its fixed rows show; a row's, what its fixed columns show.
QString GridAccessible::columnDescription(int column) const {
    QStringList titles;
    for (int row = 0; row < grid()->fixedRows(); ++row) {
        titles << grid()->shownText(column, row);
    }
    return titles.join(u' ');
}

QString GridAccessible::rowDescription(int row) const {
    QStringList titles;
    for (int col = 0; col < grid()->fixedCols(); ++col) {
        titles << grid()->shownText(col, row);
    }
    return titles.join(u' ');
}

// A whole column is selected when the range spans every row that scrolls, and a whole row
// when it spans every column that scrolls.
bool GridAccessible::isColumnSelected(int column) const {
    const QRect selection = grid()->selection();
    return selection.top() == grid()->fixedRows() && selection.bottom() == grid()->rowCount() - 1 &&
           column >= selection.left() && column <= selection.right();
}

bool GridAccessible::isRowSelected(int row) const {
    const QRect selection = grid()->selection();
    return selection.left() == grid()->fixedCols() && selection.right() == grid()->colCount() - 1 &&
           row >= selection.top() && row <= selection.bottom();
}

QList<int> GridAccessible::selectedColumns() const {
    QList<int> columns;
    for (int col = grid()->selection().left(); col <= grid()->selection().right(); ++col) {
        if (isColumnSelected(col)) {
            columns.append(col);
        }
    }
    return columns;
}

QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    for (int row = grid()->selection().top(); row <= grid()->selection().bottom(); ++row) {
        if (isRowSelected(row)) {
            rows.append(row);
        }
    }
    return rows;
}

int GridAccessible::selectedColumnCount() const {
    return static_cast<int>(selectedColumns().size());
}

int GridAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

// Cells are known by their place, which stays valid whatever the grid holds; a cell that
// a smaller grid no longer has reports itself invalid until the grid grows again.
void GridAccessible::modelChange(QAccessibleTableModelChangeEvent* /*event*/) {}

} // namespace quorvel::platform
