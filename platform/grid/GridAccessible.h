#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>
#include <QRect>

namespace quorvel::platform {

class StringGrid;

// What a screen reader sees of a StringGrid: a table of rowCount() x colCount() cells,
// the fixed rows and columns among them as its headers, the current cell as its focused
// child. Its children are the cells, row by row; each cell's interface is made when it is
// first asked for and lives as long as the grid.
//
// The grid reports its changes through the static functions below. Each of them returns
// at once while no screen reader listens, so the grid costs nothing then.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid);

    // The grid's interface, made on first use.
    static GridAccessible* of(StringGrid* grid);
    // The cell's interface, or nullptr outside the grid.
    QAccessibleInterface* cell(int col, int row) const;
    // What the cell says besides its text: its row's headers, after a move along the row
    // brought the cursor to it; else nothing.
    QString cellDescription(int col, int row) const;

    // The current cell moved from the cell from, or the grid took the keyboard focus (from
    // is then the current cell): while the grid has the focus, the cell becomes the focused
    // object. A move along a row, which a screen reader tells by the cell's column alone,
    // gives the new cell its row's headers as its description, read with it.
    static void currentCellMoved(StringGrid* grid, QPoint from);
    // The selected range is another one than before: each cell that joined or left it
    // tells so, unless they are many, and the table tells that its selection changed. A
    // range that Shift or a drag stretched (extended) is said as a whole, from its first
    // cell to its last, each by its column's title and its row's first header.
    static void selectionChanged(StringGrid* grid, QRect before, bool extended);
    // The cells' texts changed (a new table, an edit), in cells: left() and top() the
    // first column and row, right() and bottom() the last.
    static void cellsChanged(StringGrid* grid, QRect cells);
    // In-place editing was turned on or off: whether cells are editable changed.
    static void editingChanged(StringGrid* grid);
    // The fixed columns are others, and with them the rows' headers.
    static void rowHeadersChanged(StringGrid* grid);
    // The number of rows or columns changed.
    static void sizeChanged(StringGrid* grid);

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return cell(column, row); }
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The grid keeps one range, which the cursor makes: a screen reader does not change it.
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

protected:
    ~GridAccessible() override;

private:
    StringGrid* grid() const;
    int indexOf(int col, int row) const;
    // Sends an event of type for each cell whose interface exists, inside cells.
    void tellMadeCells(QAccessible::Event type, QRect cells) const;
    // The cell that carries its row's headers, if any, tells its description anew.
    void tellRowToldAnew() const;
    // The cell that carries its row's headers as its description becomes cell, (-1, -1)
    // for none; the cells whose description changes tell so.
    void tellRowAt(QPoint cell);
    // A cell as a range is said: its column's title and its row's first header.
    QString placeText(int col, int row) const;

    mutable QHash<QPoint, QAccessible::Id> m_cells; // (column, row) -> the cell's interface
    QPoint m_rowTold{-1, -1};                       // the cell that says its row, if any
};

} // namespace quorvel::platform
