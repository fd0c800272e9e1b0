#include "platform/grid/GridCursor.h"

#include "platform/grid/GridAxis.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using quorvel::platform::GridAxis;
using quorvel::platform::GridCursor;

// Cells of 10 pixels and their lines: 6 columns and 8 rows, of which the view shows the
// title row and 3 more whole ones.
class GridCursorTest : public ::testing::Test {
protected:
    GridCursorTest() {
        m_cols.setDefaultSize(10);
        m_rows.setDefaultSize(10);
        m_cols.setCount(6);
        m_rows.setCount(8);
        m_cols.setFixed(1);
        m_rows.setFixed(1);
        m_cols.setExtent(100);
        m_rows.setExtent(4 * (10 + GridAxis::LineWidth) + 5);
    }

    GridAxis m_cols;
    GridAxis m_rows;
    GridCursor m_cursor{m_cols, m_rows};
};

struct KeyCase {
    int fixedCols;
    QPoint current;
    QPoint extent; // the selection's other corner before the key
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint expectedCurrent;
    QRect expectedSelection;
    int expectedTurn;
};

TEST_F(GridCursorTest, MoveKeysCarryTheCursorOrTheSelectionsCornerWithinTheScrollingCells) {
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        // A move takes the current cell along and collapses the range to it.
        {1, {2, 2}, {2, 2}, Qt::Key_Right, none, {3, 2}, {3, 2, 1, 1}, 0},
        {1, {2, 2}, {4, 5}, Qt::Key_Down, none, {2, 3}, {2, 3, 1, 1}, 0},
        // It stops at the fixed cells and at the last ones.
        {2, {2, 3}, {2, 3}, Qt::Key_Left, none, {2, 3}, {2, 3, 1, 1}, 0},
        {1, {1, 1}, {1, 1}, Qt::Key_Up, none, {1, 1}, {1, 1, 1, 1}, 0},
        {1, {5, 4}, {5, 4}, Qt::Key_Right, none, {5, 4}, {5, 4, 1, 1}, 0},
        {1, {3, 7}, {3, 7}, Qt::Key_Down, none, {3, 7}, {3, 7, 1, 1}, 0},
        // Home and End go to the row's first and last scrolling cell, with Ctrl the grid's.
        {2, {4, 5}, {4, 5}, Qt::Key_Home, none, {2, 5}, {2, 5, 1, 1}, 0},
        {2, {4, 5}, {4, 5}, Qt::Key_Home, ctrl, {2, 1}, {2, 1, 1, 1}, 0},
        {1, {2, 5}, {2, 5}, Qt::Key_End, none, {5, 5}, {5, 5, 1, 1}, 0},
        {1, {2, 5}, {2, 5}, Qt::Key_End, ctrl, {5, 7}, {5, 7, 1, 1}, 0},
        // A page is the 3 rows in view, and the view turns with it.
        {1, {2, 2}, {2, 2}, Qt::Key_PageDown, none, {2, 5}, {2, 5, 1, 1}, 3},
        {1, {2, 6}, {2, 6}, Qt::Key_PageDown, none, {2, 7}, {2, 7, 1, 1}, 3},
        {1, {2, 2}, {2, 2}, Qt::Key_PageUp, none, {2, 1}, {2, 1, 1, 1}, -3},
        // With Shift the other corner moves, from where it is, and the current cell stays.
        {1, {2, 2}, {2, 2}, Qt::Key_Right, shift, {2, 2}, {2, 2, 2, 1}, 0},
        {1, {2, 2}, {4, 3}, Qt::Key_Down, shift, {2, 2}, {2, 2, 3, 3}, 0},
        {1, {3, 3}, {4, 3}, Qt::Key_Left, shift, {3, 3}, {3, 3, 1, 1}, 0},
        {1, {3, 3}, {3, 3}, Qt::Key_Up, shift, {3, 3}, {3, 2, 1, 2}, 0},
        {2, {4, 5}, {4, 5}, Qt::Key_Home, shift | ctrl, {4, 5}, {2, 1, 3, 5}, 0},
        {1, {2, 2}, {3, 4}, Qt::Key_End, shift, {2, 2}, {2, 2, 4, 3}, 0},
        {1, {2, 2}, {2, 2}, Qt::Key_PageDown, shift, {2, 2}, {2, 2, 1, 4}, 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << c.key << " from " << c.current.x() << "," << c.current.y()
                     << " to " << c.extent.x() << "," << c.extent.y());
        m_cols.setFixed(c.fixedCols);
        m_cursor.moveTo(c.current, false);
        m_cursor.moveTo(c.extent, true);
        const std::optional<GridCursor::Move> move = m_cursor.keyMove(c.key, c.modifiers);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->turn, c.expectedTurn);
        m_cursor.moveTo(move->to, move->extend);
        EXPECT_EQ(m_cursor.current(), c.expectedCurrent);
        EXPECT_EQ(m_cursor.selection(), c.expectedSelection);
    }
}

TEST_F(GridCursorTest, OtherKeysMoveNothing) {
    for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_F2), int(Qt::Key_A)}) {
        EXPECT_FALSE(m_cursor.keyMove(key, Qt::NoModifier).has_value()) << key;
        EXPECT_FALSE(m_cursor.keyMove(key, Qt::ShiftModifier).has_value()) << key;
    }
}

TEST_F(GridCursorTest, CellsStayInTheScrollingCellsWhenTheGridShrinksOrFixesMore) {
    m_cursor.moveTo({5, 7}, false);
    m_cursor.moveTo({3, 2}, true);
    EXPECT_EQ(m_cursor.selection(), QRect(QPoint(3, 2), QPoint(5, 7)));

    m_cols.setCount(4);
    m_rows.setCount(6);
    m_cursor.keepInRange();
    EXPECT_EQ(m_cursor.current(), QPoint(3, 5));
    EXPECT_EQ(m_cursor.extent(), QPoint(3, 2));

    m_rows.setFixed(3);
    m_cursor.keepInRange();
    EXPECT_EQ(m_cursor.current(), QPoint(3, 5));
    EXPECT_EQ(m_cursor.extent(), QPoint(3, 3));

    EXPECT_EQ(m_cursor.moveTo({0, 0}, false), QPoint(1, 3)); // never a fixed cell
    EXPECT_EQ(m_cursor.selection(), QRect(1, 3, 1, 1));
}

} // namespace
