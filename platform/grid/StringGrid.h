#pragma once

#include "platform/grid/DrawCellState.h"
#include "platform/grid/GridAxis.h"
#include "platform/grid/GridColumnResize.h"
#include "platform/grid/GridCursor.h"
#include "platform/grid/GridEditing.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

namespace quorvel::platform {

class GridCellStore;
class GridInplaceEditor;

// A grid of text cells with fixed title rows and columns, the way a desktop class
// library's string grid behaves: the fixed cells are cells of the grid, painted by it and
// kept in view while the rest scrolls by whole cells. The cells themselves are bytes kept
// by a GridCellStore; they are shown through the system's code page.
//
// The current cell is where the keyboard cursor, the focus rectangle and the editor are.
// A range selection stretches from it to a second corner that Shift with a move key, or a
// drag of the mouse, carries along; the current cell itself stays put.
//
// The rules of the cursor are GridCursor's, the in-place editor's life GridEditing's, the
// painting GridPainter's and the resizing of columns GridColumnResize's; what screen
// readers are told of the grid, GridAccessible's.
class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int MinColWidth = GridColumnResize::MinWidth;
    // A grid made without sizes starts as the class library's does: 5 by 5 cells, each
    // column 64 pixels wide and each row 24 high, one row and one column fixed.
    static constexpr int DefaultColCount = 5;
    static constexpr int DefaultRowCount = 5;
    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;

    explicit StringGrid(QWidget* parent = nullptr);
    StringGrid(int colCount, int rowCount, QWidget* parent = nullptr);
    ~StringGrid() override;

    // Not owned; nullptr shows empty cells and drops edits.
    void setCellStore(GridCellStore* store);
    QString cellText(int col, int row) const;
    // The text as a cell shows it, which screen readers read: as kept, or with its
    // ampersands as access-key marks where the draw-cell handler draws them so.
    QString shownText(int col, int row) const;
    void setAmpersandsMarkAccessKeys(bool marks) { m_ampersandsMarkKeys = marks; }
    // Repaints after the store changed behind the grid's back; an open editor is closed
    // as it stands, without putting back the text from before the edit.
    void invalidateCells();

    void setColCount(int count);
    int colCount() const { return m_cols.count(); }
    void setRowCount(int count);
    int rowCount() const { return m_rows.count(); }
    void setFixedRows(int count);
    int fixedRows() const { return m_rows.fixed(); }
    // A different number of fixed columns resets the grid: the first non-fixed cell of the
    // first non-fixed row becomes current, the selection shrinks to it and the view scrolls
    // back to its top-left corner.
    void setFixedCols(int count);
    int fixedCols() const { return m_cols.fixed(); }
    void setDefaultColWidth(int width);   // every column
    void setDefaultRowHeight(int height); // every row
    int defaultRowHeight() const { return m_rows.defaultSize(); }
    void setColWidth(int col, int width);
    int colWidth(int col) const { return m_cols.size(col); }

    int col() const { return m_cursor.current().x(); }
    int row() const { return m_cursor.current().y(); }
    // Kept out of the fixed cells; collapses the selection and scrolls the cell into view.
    void setCurrentCell(int col, int row);
    // In cells: left() and top() are the first column and row, right() and bottom() the last.
    QRect selection() const { return m_cursor.selection(); }
    int leftCol() const { return m_cols.first(); }
    int topRow() const { return m_rows.first(); }
    // In viewport coordinates; empty while the cell is scrolled out of view.
    QRect cellRect(int col, int row) const;
    // The cell under a point of the viewport, or (-1, -1) where there is none.
    QPoint cellAt(QPoint pos) const;

    void setEditingEnabled(bool enabled);
    bool editingEnabled() const { return m_editing.isEnabled(); }
    bool isEditorOpen() const { return m_editing.isOpen(); }
    GridInplaceEditor* inplaceEditor() const { return m_editing.editor(); }

    // See DrawCellHandler.
    void setOnDrawCell(DrawCellHandler handler);

signals:
    void currentCellChanged(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool handleMoveKey(int key, Qt::KeyboardModifiers modifiers);
    void moveTo(QPoint cell, bool extend);
    void scrollIntoView(QPoint cell);
    void scrollTo(int leftCol, int topRow);
    void updateScrollBars();
    void syncFromScrollBars();
    bool isFixed(int col, int row) const;
    bool hasFocusWithin() const;
    // After the current cell or the selection may have moved from old and oldSelection:
    // tells whoever follows them. extended: Shift or a drag stretched the selection.
    void cursorMoved(QPoint old, QRect oldSelection, bool extended = false);
    // The current cell, come from old, is the focused object for screen readers, while the
    // grid has the focus.
    void tellCurrentCell(QPoint old);
    void openEditor(const QString& text, bool selectAll);
    void closeEditor(bool restore);
    void keepCellsInRange();
    void sizesChanged();
    void writeEditedText(const QString& text);

    GridAxis m_cols;
    GridAxis m_rows;
    GridCellStore* m_store = nullptr;
    DrawCellHandler m_onDrawCell;
    bool m_ampersandsMarkKeys = false;
    GridCursor m_cursor{m_cols, m_rows};
    GridEditing m_editing{this, [this] { return cellRect(col(), row()); }};
    bool m_selecting = false;
    bool m_cellFocusPending = false; // the focus-in has yet to tell of the current cell
    GridColumnResize m_columnResize{m_cols, m_rows};
};

} // namespace quorvel::platform
