// The window as a screen reader reads it: the grid as a table of cells with its headers,
// the cursor as the focused cell, the selection, and what Open and edits tell.
#include "tests/support/AccessibleEvents.h"
#include "tests/ui/Form1Fixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <algorithm>

namespace quorvel {
namespace {

struct ExpectedCell {
    int col;
    int row;
    QAccessible::Role role;
    const char* name;
};

class ScreenReader : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        // Line 3 names its level with ampersands: drawn as access-key marks, read as drawn.
        std::string text = tableText({0x00000005U, 0x80000001U, 0x7FFFFFFFU});
        const std::string plain = "Level3\t";
        text.replace(text.find(plain), plain.size(), "&0 && Co\t");
        const QString path = m_dir.filePath(QStringLiteral("LvlTypes.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        openTable(path);
        grid()->setFocus();
        m_events.clear();
    }

    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(grid()); }
    QAccessibleInterface* cell(int col, int row) const {
        return table()->tableInterface()->cellAt(row, col);
    }
    static QPoint placeOf(QAccessibleInterface* cell) {
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        return place != nullptr ? QPoint(place->columnIndex(), place->rowIndex()) : QPoint(-1, -1);
    }
    static std::vector<QPoint> placesOf(const QList<QAccessibleInterface*>& cells) {
        std::vector<QPoint> places;
        for (QAccessibleInterface* c : cells) {
            places.push_back(placeOf(c));
        }
        return places;
    }
    // The cells the focus events named, in order.
    std::vector<QPoint> focusedCells() const {
        std::vector<QPoint> cells;
        for (const AccessibleEvents::Event& e : m_events.of(QAccessible::Focus)) {
            if (e.object == grid() && e.column >= 0) {
                cells.emplace_back(e.column, e.row);
            }
        }
        return cells;
    }
    // Lets the focus that the grid tells after the toolkit's own arrive.
    static void settle() { QCoreApplication::processEvents(); }

    AccessibleEvents m_events;
};

TEST_F(ScreenReader, TheGridIsATableOfItsCellsReadAsDrawn) {
    QAccessibleInterface* grid = table();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = grid->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 39);
    EXPECT_EQ(cells->columnCount(), 37);
    EXPECT_EQ(grid->childCount(), 39 * 37);

    const ExpectedCell expected[] = {
        {0, 0, QAccessible::ColumnHeader, "1"},  {1, 0, QAccessible::ColumnHeader, "Name"},
        {5, 0, QAccessible::ColumnHeader, "B2"}, {0, 2, QAccessible::RowHeader, "3"},
        {0, 38, QAccessible::RowHeader, "39"},   {1, 1, QAccessible::Cell, "Level2"},
        {1, 2, QAccessible::Cell, "0 & Co"},     {3, 2, QAccessible::Cell, "1"},
        {36, 3, QAccessible::Cell, "end"},       {20, 30, QAccessible::Cell, ""},
    };
    for (const ExpectedCell& e : expected) {
        SCOPED_TRACE(testing::Message() << "cell " << e.col << "," << e.row);
        QAccessibleInterface* c = cells->cellAt(e.row, e.col);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isValid());
        EXPECT_EQ(c->role(), e.role);
        EXPECT_EQ(c->text(QAccessible::Name), QString::fromUtf8(e.name));
        EXPECT_EQ(placeOf(c), QPoint(e.col, e.row));
        EXPECT_EQ(c->parent(), grid);
        EXPECT_EQ(c->tableCellInterface()->table(), grid);
        const int index = e.row * 37 + e.col;
        EXPECT_EQ(grid->indexOfChild(c), index);
        EXPECT_EQ(grid->child(index), c) << "one interface a cell";
    }
    EXPECT_EQ(cells->cellAt(39, 0), nullptr);
    EXPECT_EQ(cells->cellAt(0, 37), nullptr);
    EXPECT_EQ(cells->columnDescription(3), QStringLiteral("B0"));
    EXPECT_EQ(cells->rowDescription(2), QStringLiteral("3"));
}

TEST_F(ScreenReader, CellsStandWhereTheyAreDrawnAndSayWhatTheyAllow) {
    QAccessibleInterface* grid = table();
    const QRect shown = this->grid()->cellRect(3, 2);
    QAccessibleInterface* c = cell(3, 2);
    EXPECT_EQ(c->rect(),
              QRect(this->grid()->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
    EXPECT_EQ(grid->childAt(c->rect().center().x(), c->rect().center().y()), c);
    EXPECT_TRUE(c->state().focusable);
    EXPECT_TRUE(c->state().selectable);
    EXPECT_FALSE(c->state().editable);
    EXPECT_FALSE(c->state().offscreen);
    EXPECT_TRUE(cell(36, 38)->state().offscreen) << "scrolled out of view";
    EXPECT_FALSE(cell(3, 0)->state().focusable) << "a title cannot be current";
    EXPECT_FALSE(cell(0, 5)->state().selectable);

    triggerAction("EditLvlTypestxt1");
    EXPECT_TRUE(c->state().editable);
    EXPECT_FALSE(cell(3, 0)->state().editable);
}

TEST_F(ScreenReader, HeadersAreTheTitleRowTheLineNumbersAndTheLockedColumn) {
    QAccessibleTableCellInterface* c = cell(5, 3)->tableCellInterface();
    EXPECT_EQ(placesOf(c->columnHeaderCells()), std::vector<QPoint>{QPoint(5, 0)});
    EXPECT_EQ(placesOf(c->rowHeaderCells()), std::vector<QPoint>{QPoint(0, 3)});
    EXPECT_EQ(cell(1, 3)->role(), QAccessible::Cell);

    checkBox1()->click();
    EXPECT_EQ(placesOf(c->rowHeaderCells()), (std::vector<QPoint>{QPoint(0, 3), QPoint(1, 3)}));
    EXPECT_EQ(cell(1, 3)->role(), QAccessible::RowHeader);
    EXPECT_EQ(table()->tableInterface()->rowDescription(3), QStringLiteral("4 Level4"));
    EXPECT_FALSE(m_events.of(QAccessible::TableRowHeaderChanged).empty());

    checkBox1()->click();
    EXPECT_EQ(placesOf(c->rowHeaderCells()), std::vector<QPoint>{QPoint(0, 3)});
    EXPECT_EQ(cell(1, 3)->role(), QAccessible::Cell);
}

TEST_F(ScreenReader, EveryMoveOfTheCursorFocusesTheNewCell) {
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(focusedCells(), std::vector<QPoint>{QPoint(1, 2)});
    ASSERT_FALSE(m_events.of(QAccessible::Focus).empty());
    EXPECT_EQ(m_events.of(QAccessible::Focus).back().name, QStringLiteral("0 & Co"));
    EXPECT_EQ(table()->focusChild(), cell(1, 2));
    EXPECT_TRUE(cell(1, 2)->state().focused);
    EXPECT_FALSE(cell(1, 1)->state().focused);

    m_events.clear();
    QTest::keyClick(grid(), Qt::Key_End);
    QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(focusedCells(), (std::vector<QPoint>{QPoint(36, 2), QPoint(1, 1)}));

    m_events.clear();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(4, 3).center());
    EXPECT_EQ(focusedCells(), std::vector<QPoint>{QPoint(4, 3)});
    EXPECT_EQ(m_events.of(QAccessible::Focus).back().name, QStringLiteral("1"));

    // A move of the cursor while the focus is elsewhere (the lock resets it) focuses nothing.
    m_events.clear();
    checkBox1()->setFocus();
    checkBox1()->click();
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_TRUE(focusedCells().empty());
    checkBox1()->click();
}

TEST_F(ScreenReader, TheGridTakingTheFocusFocusesItsCurrentCellLast) {
    grid()->setCurrentCell(3, 2);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Backtab from Edit1",
         [this] {
             QTest::keyClick(grid(), Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), edit1());
             QTest::keyClick(edit1(), Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"Alt and Esc on the menu bar",
         [this] {
             QTest::keyClick(m_form->windowHandle(), Qt::Key_Alt);
             ASSERT_TRUE(QTest::qWaitFor(
                 [this] { return QApplication::focusWidget() == m_form->menuBar(); }, 1000));
             QTest::keyClick(m_form->windowHandle(), Qt::Key_Escape);
         }},
    };
    for (const auto& [name, leaveAndComeBack] : ways) {
        SCOPED_TRACE(name);
        m_events.clear();
        leaveAndComeBack();
        settle();
        EXPECT_EQ(QApplication::focusWidget(), grid());
        const std::vector<AccessibleEvents::Event> focus = m_events.of(QAccessible::Focus);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().object, grid());
        EXPECT_EQ(QPoint(focus.back().column, focus.back().row), QPoint(3, 2))
            << "the cell, not only the table, has the focus";
        EXPECT_EQ(focus.back().name, QStringLiteral("1"));
    }
}

TEST_F(ScreenReader, ShiftArrowsSelectARangeAndTellWhichCellsJoinedAndLeft) {
    grid()->setCurrentCell(2, 2);
    m_events.clear();
    QTest::keyClick(grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    QAccessibleTableInterface* cells = table()->tableInterface();
    EXPECT_EQ(cells->selectedCellCount(), 4);
    EXPECT_EQ(placesOf(cells->selectedCells()),
              (std::vector<QPoint>{QPoint(2, 2), QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)}));
    EXPECT_TRUE(cell(3, 3)->tableCellInterface()->isSelected());
    EXPECT_TRUE(cell(3, 3)->state().selected);
    EXPECT_FALSE(cell(4, 3)->state().selected);
    std::vector<QPoint> joined;
    for (const AccessibleEvents::Event& e : m_events.of(QAccessible::SelectionAdd)) {
        joined.emplace_back(e.column, e.row);
    }
    EXPECT_EQ(joined, (std::vector<QPoint>{QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)}));
    EXPECT_EQ(m_events.of(QAccessible::SelectionWithin).size(), 2U);
    EXPECT_TRUE(focusedCells().empty()) << "the current cell stays where it was";

    m_events.clear();
    QTest::keyClick(grid(), Qt::Key_Left);
    EXPECT_EQ(cells->selectedCellCount(), 1);
    std::vector<QPoint> left;
    for (const AccessibleEvents::Event& e : m_events.of(QAccessible::SelectionRemove)) {
        left.emplace_back(e.column, e.row);
    }
    EXPECT_EQ(left, (std::vector<QPoint>{QPoint(2, 2), QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)}));

    // A whole column: every row that scrolls.
    grid()->setCurrentCell(4, 1);
    QTest::keyClick(grid(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(cells->selectedCellCount(), 33 * 38);
    EXPECT_EQ(cells->selectedColumnCount(), 33);
    EXPECT_TRUE(cells->isColumnSelected(4));
    EXPECT_FALSE(cells->isColumnSelected(3));
    EXPECT_EQ(cells->selectedRowCount(), 0);
}

TEST_F(ScreenReader, OpenTellsThatEveryCellChanged) {
    QAccessibleInterface* known = cell(1, 1);
    ASSERT_EQ(known->text(QAccessible::Name), QStringLiteral("Level2"));
    openTable(writeTable(QStringLiteral("Other.txt"), {0U}));
    const std::vector<AccessibleEvents::Event> changes =
        m_events.of(QAccessible::TableModelChanged);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].object, grid());
    EXPECT_EQ(QRect(QPoint(changes[0].firstColumn, changes[0].firstRow),
                    QPoint(changes[0].lastColumn, changes[0].lastRow)),
              QRect(0, 0, 37, 39));
    // The cells a screen reader has read tell their new names.
    const std::vector<AccessibleEvents::Event> names = m_events.of(QAccessible::NameChanged);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const AccessibleEvents::Event& e) {
        return e.column == 1 && e.row == 1 && e.name == QStringLiteral("Level2");
    }));
    EXPECT_EQ(cell(1, 2)->text(QAccessible::Name), QString());
}

TEST_F(ScreenReader, TheEditorIsTheCurrentCellsEditableText) {
    triggerAction("EditLvlTypestxt1");
    grid()->setCurrentCell(3, 2);
    QAccessibleInterface* edited = cell(3, 2);
    EXPECT_EQ(edited->childCount(), 0);
    m_events.clear();
    QTest::keyClick(grid(), '7');
    ASSERT_TRUE(grid()->isEditorOpen());

    ASSERT_EQ(edited->childCount(), 1);
    QAccessibleInterface* editor = edited->child(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->parent(), edited);
    EXPECT_EQ(edited->indexOfChild(editor), 0);
    EXPECT_TRUE(editor->state().focused);
    EXPECT_TRUE(editor->state().editable);
    EXPECT_EQ(table()->focusChild(), editor);
    ASSERT_NE(editor->textInterface(), nullptr);
    EXPECT_EQ(editor->textInterface()->text(0, editor->textInterface()->characterCount()),
              QStringLiteral("7"));
    EXPECT_EQ(editor->textInterface()->cursorPosition(), 1);
    EXPECT_EQ(edited->text(QAccessible::Name), QStringLiteral("7"));
    const QRect first = editor->textInterface()->characterRect(0);
    EXPECT_TRUE(editor->rect().contains(first.center()));
    EXPECT_EQ(editor->textInterface()->offsetAtPoint(QPoint(first.left() + 1, first.center().y())),
              0);

    // The editor's focus comes before its text, so that a screen reader is on it to read it.
    const std::vector<AccessibleEvents::Event>& all = m_events.events();
    const auto focus = std::find_if(all.begin(), all.end(), [](const AccessibleEvents::Event& e) {
        return e.type == QAccessible::Focus && e.role == QAccessible::EditableText;
    });
    const auto text = std::find_if(all.begin(), all.end(), [](const AccessibleEvents::Event& e) {
        return e.role == QAccessible::EditableText &&
               (e.type == QAccessible::TextInserted || e.type == QAccessible::TextCaretMoved ||
                e.type == QAccessible::TextUpdated);
    });
    ASSERT_NE(focus, all.end());
    EXPECT_LT(focus - all.begin(), text - all.begin());
    const std::vector<AccessibleEvents::Event> names = m_events.of(QAccessible::NameChanged);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(QPoint(names.back().column, names.back().row), QPoint(3, 2));
    EXPECT_EQ(names.back().name, QStringLiteral("7"));

    // What a screen reader writes into the editor reaches the cell, as typing would.
    editor->editableTextInterface()->insertText(1, QStringLiteral("42"));
    EXPECT_EQ(grid()->cellText(3, 2), QStringLiteral("742"));
    editor->editableTextInterface()->replaceText(0, 1, QStringLiteral("9"));
    EXPECT_EQ(grid()->cellText(3, 2), QStringLiteral("942"));
    editor->editableTextInterface()->deleteText(1, 3);
    EXPECT_EQ(grid()->cellText(3, 2), QStringLiteral("9"));

    // Esc puts the old text back and tells the cell's name again.
    m_events.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(grid()->isEditorOpen());
    EXPECT_EQ(edited->childCount(), 0);
    EXPECT_EQ(edited->text(QAccessible::Name), QStringLiteral("1"));
    EXPECT_FALSE(m_events.of(QAccessible::NameChanged).empty());
    EXPECT_EQ(focusedCells().back(), QPoint(3, 2));
}

TEST_F(ScreenReader, Edit1IsNamedByItsLabel) {
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(edit1());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Quorvel"));
    const auto labels = edit->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    auto* label = m_form->findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(labels[0].first->object(), label);
    // Both still show what they showed.
    EXPECT_EQ(label->text(), QStringLiteral("Quorvel"));
    EXPECT_TRUE(edit1()->text().isEmpty());

    // Tabbed to, Edit1 tells of its focus before its text, so a screen reader reads it.
    m_events.clear();
    QTest::keyClick(grid(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), edit1());
    const std::vector<AccessibleEvents::Event>& all = m_events.events();
    const auto first =
        std::find_if(all.begin(), all.end(),
                     [this](const AccessibleEvents::Event& e) { return e.object == edit1(); });
    ASSERT_NE(first, all.end());
    EXPECT_EQ(first->type, QAccessible::Focus);
    EXPECT_EQ(first->name, QStringLiteral("Quorvel"));
}

} // namespace
} // namespace quorvel
