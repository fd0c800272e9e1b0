#include "platform/grid/StringGrid.h"

#include "platform/CodePage.h"
#include "platform/grid/GridCellStore.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using quorvel::platform::DrawCellState;
using quorvel::platform::GridCellStore;
using quorvel::platform::StringGrid;

constexpr int Cols = 37;
constexpr int Rows = 39;

class MemoryCellStore : public GridCellStore {
public:
    const std::string& cell(int col, int row) const override { return m_cells.at(index(col, row)); }
    void setCell(int col, int row, std::string text) override {
        m_cells.at(index(col, row)) = std::move(text);
        ++m_writes;
    }
    int writes() const { return m_writes; }
    // Fills a cell as the table would, unseen by the write count.
    void put(int col, int row, std::string text) { m_cells.at(index(col, row)) = std::move(text); }

private:
    static std::size_t index(int col, int row) {
        EXPECT_TRUE(col >= 0 && col < Cols && row >= 0 && row < Rows) << col << "," << row;
        return static_cast<std::size_t>(row * Cols + col);
    }
    std::vector<std::string> m_cells = std::vector<std::string>(Cols * Rows);
    int m_writes = 0;
};

QPoint cellAt(const StringGrid& grid) {
    return QPoint(grid.col(), grid.row());
}

// Pixels hold 8 bits a channel, palette colours may hold more.
QRgb rgb(const QColor& colour) {
    return colour.rgb();
}

QRect single(int col, int row) {
    return QRect(col, row, 1, 1);
}

// The grid as the main window sets it up, next to an edit box that Tab leads to.
class StringGridTest : public ::testing::Test {
protected:
    StringGridTest() : m_layout(&m_window) {
        m_layout.addWidget(&m_grid);
        m_layout.addWidget(&m_next);
        m_grid.setColCount(Cols);
        m_grid.setRowCount(Rows);
        m_grid.setDefaultColWidth(64);
        m_grid.setDefaultRowHeight(24);
        m_grid.setColWidth(0, 20);
        m_grid.setCellStore(&m_store);
        m_window.resize(420, 340);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_grid.setFocus();
    }

    // Keys go where a person's would: to the focused widget (the editor while it is open).
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &m_grid, static_cast<Qt::Key>(k), modifiers);
    }
    QPoint centre(int col, int row) const { return m_grid.cellRect(col, row).center(); }
    void click(int col, int row) {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, centre(col, row));
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(m_grid.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(m_grid.viewport(), (from + to) / 2);
        QTest::mouseMove(m_grid.viewport(), to);
        QTest::mouseRelease(m_grid.viewport(), Qt::LeftButton, {}, to);
    }
    QImage screen() { return m_grid.viewport()->grab().toImage(); }

    MemoryCellStore m_store;
    QWidget m_window;
    QVBoxLayout m_layout;
    StringGrid m_grid{Cols, Rows};
    QLineEdit m_next;
};

// Keyboard -------------------------------------------------------------------------

struct MoveCase {
    int fixedCols;
    QPoint start;
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint expected;
};

TEST_F(StringGridTest, MoveKeysStayOutOfFixedCellsAndCollapseTheSelection) {
    const MoveCase cases[] = {
        {1, {5, 5}, Qt::Key_Right, {}, {6, 5}},
        {1, {5, 5}, Qt::Key_Left, {}, {4, 5}},
        {1, {5, 5}, Qt::Key_Down, {}, {5, 6}},
        {1, {5, 5}, Qt::Key_Up, {}, {5, 4}},
        {1, {1, 1}, Qt::Key_Left, {}, {1, 1}},
        {1, {1, 1}, Qt::Key_Up, {}, {1, 1}},
        {2, {2, 4}, Qt::Key_Left, {}, {2, 4}},
        {1, {36, 38}, Qt::Key_Right, {}, {36, 38}},
        {1, {36, 38}, Qt::Key_Down, {}, {36, 38}},
        {1, {5, 5}, Qt::Key_Home, {}, {1, 5}},
        {2, {5, 5}, Qt::Key_Home, {}, {2, 5}},
        {1, {5, 5}, Qt::Key_End, {}, {36, 5}},
        {1, {5, 5}, Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {2, {5, 5}, Qt::Key_Home, Qt::ControlModifier, {2, 1}},
        {1, {5, 5}, Qt::Key_End, Qt::ControlModifier, {36, 38}},
        {1, {5, 1}, Qt::Key_PageUp, {}, {5, 1}},
        {1, {5, 38}, Qt::Key_PageDown, {}, {5, 38}},
    };
    for (const MoveCase& c : cases) {
        m_grid.setFixedCols(c.fixedCols);
        m_grid.setCurrentCell(c.start.x(), c.start.y());
        key(Qt::Key_Right, Qt::ShiftModifier); // a range that the move must collapse
        m_grid.setCurrentCell(c.start.x(), c.start.y());
        key(c.key, c.modifiers);
        EXPECT_EQ(cellAt(m_grid), c.expected)
            << "key " << c.key << " from " << c.start.x() << "," << c.start.y();
        EXPECT_EQ(m_grid.selection(), single(c.expected.x(), c.expected.y()));
    }
}

TEST_F(StringGridTest, MovesScrollTheCurrentCellIntoViewAndKeepTheFixedCells) {
    key(Qt::Key_End, Qt::ControlModifier);
    const QRect current = m_grid.cellRect(36, 38);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_TRUE(m_grid.viewport()->rect().contains(current));
    EXPECT_GT(m_grid.leftCol(), 1);
    EXPECT_GT(m_grid.topRow(), 1);
    EXPECT_EQ(m_grid.cellRect(0, 38).left(), 0);  // the fixed column stays at the left edge
    EXPECT_EQ(m_grid.cellRect(36, 0).top(), 0);   // and the title row at the top
    EXPECT_TRUE(m_grid.cellRect(1, 1).isEmpty()); // scrolled away

    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_grid.leftCol(), 1);
    EXPECT_EQ(m_grid.topRow(), 1);
}

TEST_F(StringGridTest, PageDownMovesByTheWhollyVisibleRowsAndPageUpReturns) {
    int page = 0;
    for (int r = m_grid.topRow(); r < Rows; ++r) {
        if (m_grid.cellRect(1, r).bottom() < m_grid.viewport()->height()) {
            ++page;
        }
    }
    ASSERT_GT(page, 1);
    m_grid.setCurrentCell(3, 2);
    key(Qt::Key_PageDown);
    EXPECT_EQ(cellAt(m_grid), QPoint(3, 2 + page));
    EXPECT_EQ(m_grid.topRow(), 1 + page);
    key(Qt::Key_PageUp);
    EXPECT_EQ(cellAt(m_grid), QPoint(3, 2));
    EXPECT_EQ(m_grid.topRow(), 1);
}

TEST_F(StringGridTest, ShiftWithMoveKeysStretchesTheSelectionFromTheCurrentCell) {
    struct Case {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        QRect expected;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Case cases[] = {
        {{{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Down, shift}},
         QRect(QPoint(3, 3), QPoint(5, 4))},
        {{{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}},
         QRect(QPoint(1, 3), QPoint(3, 3))},
        {{{Qt::Key_Up, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}},
         QRect(QPoint(3, 1), QPoint(3, 3))},
        {{{Qt::Key_Home, shift}}, QRect(QPoint(1, 3), QPoint(3, 3))},
        {{{Qt::Key_End, shift | Qt::ControlModifier}}, QRect(QPoint(3, 3), QPoint(36, 38))},
        {{{Qt::Key_Right, shift}, {Qt::Key_Left, shift}}, single(3, 3)},
    };
    for (const Case& c : cases) {
        m_grid.setCurrentCell(3, 3);
        for (const auto& [k, modifiers] : c.keys) {
            key(k, modifiers);
        }
        EXPECT_EQ(m_grid.selection(), c.expected);
        EXPECT_EQ(cellAt(m_grid), QPoint(3, 3));
    }
    key(Qt::Key_Right); // a plain move starts again from the current cell
    EXPECT_EQ(cellAt(m_grid), QPoint(4, 3));
    EXPECT_EQ(m_grid.selection(), single(4, 3));
}

TEST_F(StringGridTest, TabLeavesTheGridAndBacktabReturns) {
    m_grid.setCurrentCell(4, 4);
    key(Qt::Key_Tab);
    EXPECT_TRUE(m_next.hasFocus());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(m_grid.hasFocus());
    EXPECT_EQ(cellAt(m_grid), QPoint(4, 4));

    m_grid.setEditingEnabled(true); // from an open editor too
    key(Qt::Key_F2);
    ASSERT_TRUE(m_grid.isEditorOpen());
    key(Qt::Key_Tab);
    EXPECT_TRUE(m_next.hasFocus());
}

// Mouse ----------------------------------------------------------------------------

TEST_F(StringGridTest, ClickMakesACellCurrentButNotAFixedOne) {
    click(4, 3);
    EXPECT_EQ(cellAt(m_grid), QPoint(4, 3));
    click(0, 5);
    click(6, 0);
    EXPECT_EQ(cellAt(m_grid), QPoint(4, 3));
}

TEST_F(StringGridTest, DragSelectsARangeAndStopsAtTheFixedCells) {
    drag(centre(2, 2), centre(4, 5));
    EXPECT_EQ(m_grid.selection(), QRect(QPoint(2, 2), QPoint(4, 5)));
    EXPECT_EQ(cellAt(m_grid), QPoint(2, 2));

    drag(centre(3, 3), centre(0, 0));
    EXPECT_EQ(m_grid.selection(), QRect(QPoint(1, 1), QPoint(3, 3)));
    EXPECT_EQ(cellAt(m_grid), QPoint(3, 3));
}

TEST_F(StringGridTest, ColumnsResizeByTheirRightBorderInTheTitleRowOnly) {
    m_grid.setFixedCols(2);
    struct Case {
        int col;
        int row;
        int dx;
        int expected;
    };
    const Case cases[] = {
        {3, 0, 30, 94}, // a scrolling column
        {3, 0, -200, StringGrid::MinColWidth},
        {2, 0, -20, 44}, // the first scrolling column, m_next to a fixed one
        {0, 0, 30, 20},  // fixed columns keep their widths
        {1, 0, 30, 64},
        {4, 3, 30, 64}, // not below the title row
    };
    for (const Case& c : cases) {
        const int before = m_grid.colWidth(c.col);
        const QRect rect = m_grid.cellRect(c.col, c.row);
        const QPoint border(rect.right() + 1, rect.center().y());
        QTest::mouseMove(m_grid.viewport(), border);
        const bool grip = m_grid.viewport()->cursor().shape() == Qt::SplitHCursor;
        EXPECT_EQ(grip, c.expected != before) << "column " << c.col << " row " << c.row;
        drag(border, border + QPoint(c.dx, 0));
        EXPECT_EQ(m_grid.colWidth(c.col), c.expected) << "column " << c.col << " row " << c.row;
        m_grid.setColWidth(c.col, before);
    }
    EXPECT_EQ(m_grid.cellRect(0, 0).height(), 24); // rows keep their height
}

TEST_F(StringGridTest, ScrollBarThumbScrollsWhileDragged) {
    QScrollBar* bar = m_grid.horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(bar, thumb.center() + QPoint(thumb.width(), 0));
    const int whileDragged = m_grid.leftCol();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(thumb.width(), 0));
    EXPECT_GT(whileDragged, 1);
    EXPECT_EQ(m_grid.cellRect(0, 0).left(), 0);
    EXPECT_FALSE(m_grid.cellRect(whileDragged, 1).isEmpty());
}

// Fixed columns --------------------------------------------------------------------

TEST_F(StringGridTest, ChangingTheFixedColumnsResetsCurrentCellSelectionAndView) {
    for (const int fixedCols : {2, 1, 2}) {
        m_grid.setCurrentCell(20, 30);
        key(Qt::Key_Down, Qt::ShiftModifier);
        m_grid.setFixedCols(fixedCols);
        EXPECT_EQ(cellAt(m_grid), QPoint(fixedCols, 1));
        EXPECT_EQ(m_grid.selection(), single(fixedCols, 1));
        EXPECT_EQ(m_grid.leftCol(), fixedCols);
        EXPECT_EQ(m_grid.topRow(), 1);
    }
    m_grid.setCurrentCell(20, 30);
    m_grid.setFixedCols(2); // the same number changes nothing
    EXPECT_EQ(cellAt(m_grid), QPoint(20, 30));
}

TEST_F(StringGridTest, FixedColumnStaysInViewOnlyWhileFixed) {
    m_grid.setFixedCols(2);
    key(Qt::Key_End);
    EXPECT_EQ(m_grid.cellRect(1, 1).left(), 20 + 1);
    m_grid.setFixedCols(1);
    key(Qt::Key_End);
    EXPECT_TRUE(m_grid.cellRect(1, 1).isEmpty());
}

// Editing --------------------------------------------------------------------------

TEST_F(StringGridTest, EditorStaysClosedWhileEditingIsOff) {
    m_store.put(2, 2, "abc");
    m_grid.setCurrentCell(2, 2);
    for (const int k : {int(Qt::Key_F2), int(Qt::Key_Return), int(Qt::Key_X)}) {
        key(k);
    }
    click(2, 2);
    EXPECT_FALSE(m_grid.isEditorOpen());
    EXPECT_EQ(m_store.writes(), 0);
}

TEST_F(StringGridTest, EditorOpensByF2TypingEnterOrClickAndWritesEveryChange) {
    m_grid.setEditingEnabled(true);
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string afterOpen;
    };
    const Case cases[] = {
        {"F2", [&] { key(Qt::Key_F2); }, "abc"},
        {"Enter", [&] { key(Qt::Key_Return); }, "abc"},
        {"typing", [&] { key(Qt::Key_Z); }, "z"},
        {"click", [&] { click(2, 2); }, "abc"},
    };
    for (const Case& c : cases) {
        m_store.put(2, 2, "abc");
        m_grid.setCurrentCell(2, 2);
        c.open();
        ASSERT_TRUE(m_grid.isEditorOpen()) << c.name;
        EXPECT_EQ(m_store.cell(2, 2), c.afterOpen) << c.name;
        key(Qt::Key_End);
        key(Qt::Key_Y);
        EXPECT_EQ(m_store.cell(2, 2), c.afterOpen + "y") << c.name;
        key(Qt::Key_Backspace);
        key(Qt::Key_Q);
        EXPECT_EQ(m_store.cell(2, 2), c.afterOpen + "q") << c.name;
        key(Qt::Key_Return);
        EXPECT_FALSE(m_grid.isEditorOpen()) << c.name;
        EXPECT_EQ(m_store.cell(2, 2), c.afterOpen + "q") << c.name;
        EXPECT_EQ(cellAt(m_grid), QPoint(2, 2));
    }
}

TEST_F(StringGridTest, TypedTextIsStoredInTheCodePage) {
    m_grid.setEditingEnabled(true);
    m_grid.setCurrentCell(3, 3);
    const QString typed = QStringLiteral("\u00e9");
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(&m_grid, &press);
    ASSERT_TRUE(m_grid.isEditorOpen());
    EXPECT_EQ(m_store.cell(3, 3), quorvel::platform::toCodePage(typed));
    EXPECT_EQ(m_grid.cellText(3, 3), typed);
}

TEST_F(StringGridTest, EscapeClosesTheEditorAndRestoresTheText) {
    m_grid.setEditingEnabled(true);
    m_store.put(2, 2, "abc");
    m_grid.setCurrentCell(2, 2);
    key(Qt::Key_X);
    ASSERT_EQ(m_store.cell(2, 2), "x");
    key(Qt::Key_Escape);
    EXPECT_FALSE(m_grid.isEditorOpen());
    EXPECT_EQ(m_store.cell(2, 2), "abc");
    EXPECT_TRUE(m_grid.hasFocus());
}

TEST_F(StringGridTest, ClickOnAnotherCellOrUpDownClosesTheEditorAndMoves) {
    m_grid.setEditingEnabled(true);
    m_grid.setCurrentCell(2, 2);
    key(Qt::Key_F2);
    click(5, 6);
    EXPECT_FALSE(m_grid.isEditorOpen());
    EXPECT_EQ(cellAt(m_grid), QPoint(5, 6));

    key(Qt::Key_F2);
    key(Qt::Key_Down);
    EXPECT_FALSE(m_grid.isEditorOpen());
    EXPECT_EQ(cellAt(m_grid), QPoint(5, 7));
    key(Qt::Key_F2);
    key(Qt::Key_Up);
    EXPECT_EQ(cellAt(m_grid), QPoint(5, 6));
    EXPECT_TRUE(m_grid.hasFocus());
}

TEST_F(StringGridTest, WhileEditingDragDoesNotSelectButShiftArrowsDo) {
    m_grid.setEditingEnabled(true);
    drag(centre(2, 2), centre(4, 5));
    EXPECT_EQ(m_grid.selection(), single(2, 2));
    EXPECT_EQ(cellAt(m_grid), QPoint(2, 2));
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m_grid.selection(), QRect(QPoint(2, 2), QPoint(3, 3)));
    EXPECT_FALSE(m_grid.isEditorOpen());
}

TEST_F(StringGridTest, TurningEditingOffClosesTheEditor) {
    m_grid.setEditingEnabled(true);
    key(Qt::Key_F2);
    m_grid.setEditingEnabled(false);
    EXPECT_FALSE(m_grid.isEditorOpen());
    key(Qt::Key_X);
    EXPECT_EQ(m_store.writes(), 0);
}

// Drawing --------------------------------------------------------------------------

struct SeenCell {
    DrawCellState state;
    QColor brush;
    QColor pen;
    int calls = 0;
};

TEST_F(StringGridTest, DrawCellHandlerSeesEveryVisibleCellWithItsColours) {
    m_grid.setCurrentCell(2, 2);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    std::map<std::pair<int, int>, SeenCell> seen;
    m_grid.setOnDrawCell(
        [&](QPainter& canvas, int col, int row, const QRect& rect, DrawCellState state) {
            EXPECT_EQ(rect, m_grid.cellRect(col, row));
            SeenCell& cell = seen[{col, row}];
            cell.state = state;
            cell.brush = canvas.brush().color();
            cell.pen = canvas.pen().color();
            ++cell.calls;
        });
    QImage image(m_grid.viewport()->size(), QImage::Format_ARGB32);
    m_grid.viewport()->render(&image);

    const QPalette& colours = m_grid.palette();
    const QRect area = m_grid.viewport()->rect();
    int visible = 0;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            const QRect rect = m_grid.cellRect(c, r);
            const auto found = seen.find({c, r});
            if (rect.isEmpty() || !rect.intersects(area)) {
                EXPECT_EQ(found, seen.end()) << c << "," << r;
                continue;
            }
            ++visible;
            ASSERT_NE(found, seen.end()) << c << "," << r;
            const SeenCell& cell = found->second;
            const bool fixed = c == 0 || r == 0;
            const bool selected = c >= 2 && c <= 3 && r >= 2 && r <= 3;
            EXPECT_EQ(cell.calls, 1);
            EXPECT_EQ(cell.state.fixed, fixed);
            EXPECT_EQ(cell.state.selected, selected);
            EXPECT_EQ(cell.state.focused, c == 2 && r == 2);
            const QPalette::ColorRole brush = fixed      ? QPalette::Button
                                              : selected ? QPalette::Highlight
                                                         : QPalette::Base;
            const QPalette::ColorRole pen = fixed      ? QPalette::ButtonText
                                            : selected ? QPalette::HighlightedText
                                                       : QPalette::Text;
            EXPECT_EQ(cell.brush, colours.color(brush)) << c << "," << r;
            EXPECT_EQ(cell.pen, colours.color(pen)) << c << "," << r;
        }
    }
    EXPECT_GT(visible, 20);
}

TEST_F(StringGridTest, DefaultDrawingUsesTheStateColours) {
    m_grid.setCurrentCell(2, 2);
    key(Qt::Key_Right, Qt::ShiftModifier);
    const QImage image = screen();
    const QPalette& colours = m_grid.palette();
    auto fill = [&](int col, int row) {
        const QRect rect = m_grid.cellRect(col, row);
        return image.pixel(rect.right() - 3, rect.bottom() - 3);
    };
    EXPECT_EQ(fill(0, 3), rgb(colours.color(QPalette::Button)));
    EXPECT_EQ(fill(4, 0), rgb(colours.color(QPalette::Button)));
    EXPECT_EQ(fill(2, 2), rgb(colours.color(QPalette::Highlight))); // current, while focused
    EXPECT_EQ(fill(3, 2), rgb(colours.color(QPalette::Highlight)));
    EXPECT_EQ(fill(4, 4), rgb(colours.color(QPalette::Base)));
    const QRect line = m_grid.cellRect(4, 4);
    EXPECT_EQ(image.pixel(line.right() + 1, line.center().y()), rgb(colours.color(QPalette::Mid)));
    EXPECT_EQ(image.pixel(line.center().x(), line.bottom() + 1), rgb(colours.color(QPalette::Mid)));
}

TEST_F(StringGridTest, HandlerPaintsOverTheTextAndTheGridDecoratesAfterIt) {
    m_store.put(4, 4, "WWWW");
    m_grid.setCurrentCell(2, 2);
    m_grid.setOnDrawCell([](QPainter& canvas, int, int, const QRect& rect, DrawCellState) {
        canvas.fillRect(rect, Qt::red);
    });
    const QImage image = screen();
    auto allRed = [&](const QRect& rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::red)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(allRed(m_grid.cellRect(4, 4))); // the default text is gone
    const QRect fixedCell = m_grid.cellRect(3, 0);
    EXPECT_TRUE(allRed(fixedCell.adjusted(1, 1, -1, -1)));
    EXPECT_FALSE(allRed(QRect(fixedCell.topLeft(), QSize(fixedCell.width(), 1)))); // raised edge
    const QRect current = m_grid.cellRect(2, 2);
    EXPECT_TRUE(allRed(current.adjusted(1, 1, -1, -1)));
    EXPECT_FALSE(allRed(QRect(current.topLeft(), QSize(current.width(), 1)))); // focus rectangle

    m_next.setFocus(); // without the keyboard focus the current cell has no focus rectangle
    const QImage unfocused = screen();
    const QRect top(current.topLeft(), QSize(current.width(), 1));
    for (int x = top.left(); x <= top.right(); ++x) {
        EXPECT_EQ(unfocused.pixelColor(x, top.top()), QColor(Qt::red)) << x;
    }
}

} // namespace
