// What the window says to a screen reader beyond its table and cells: the mask Calc
// puts in the box wherever the focus is, the box's whole text, the menus' keys, the row
// on a move along it, and the range that Shift stretches.
#include "tests/support/AccessibleEvents.h"
#include "tests/ui/Form1Fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

namespace quorvel {
namespace {

constexpr std::uint32_t Line2Mask = 0x80000002U; // -2147483646, the longest a mask reads
constexpr std::uint32_t Line3Mask = 5U;

class Reader : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        openTable(writeTable(QStringLiteral("LvlTypes.txt"), {Line2Mask, Line3Mask, 0U}));
        grid()->setFocus();
        QCoreApplication::processEvents();
        m_events.clear();
    }

    // The texts the window said without moving the focus, in order.
    std::vector<QString> said() const {
        std::vector<QString> texts;
        for (const AccessibleEvents::Event& e : m_events.of(QAccessible::ObjectShow)) {
            if (e.role == QAccessible::Notification) {
                texts.push_back(e.name);
            }
        }
        return texts;
    }
    // The description of the cell each focus event named, in order.
    std::vector<QString> focusedDescriptions() const {
        std::vector<QString> descriptions;
        for (const AccessibleEvents::Event& e : m_events.of(QAccessible::Focus)) {
            if (e.object == grid() && e.column >= 0) {
                descriptions.push_back(e.description);
            }
        }
        return descriptions;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(grid(), key, modifiers);
    }

    AccessibleEvents m_events;
};

TEST_F(Reader, CalcSaysTheNewMaskWhereverTheFocusIs) {
    struct Way {
        const char* name;
        QWidget* focus;
        std::function<void()> calc;
    };
    const Way ways[] = {
        {"Ctrl+Alt+C in the grid", grid(),
         [this] { QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier); }},
        {"Space on the Calc button", button("Calc1"),
         [this] { QTest::keyClick(button("Calc1"), Qt::Key_Space); }},
        {"Edit > Calc Quorvel in the box", edit1(), [this] { triggerAction("CalcQuorvel1"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (const auto& [row, mask] : {std::pair(1, Line2Mask), std::pair(2, Line3Mask)}) {
            grid()->setCurrentCell(1, row);
            way.focus->setFocus();
            QCoreApplication::processEvents();
            edit1()->clear();
            m_events.clear();
            way.calc();
            ASSERT_EQ(edit1()->text(), maskText(mask));
            EXPECT_EQ(said(), std::vector<QString>{QStringLiteral("Quorvel ") + maskText(mask)});
            EXPECT_EQ(QApplication::focusWidget(), way.focus) << "the focus stays where it was";
            EXPECT_TRUE(m_events.of(QAccessible::Focus).empty());
        }
    }
}

TEST_F(Reader, TheBoxReadsItsWholeMask) {
    for (const auto& [row, mask] : {std::pair(1, Line2Mask), std::pair(2, Line3Mask)}) {
        grid()->setCurrentCell(1, row);
        button("Calc1")->click();
        QAccessibleTextInterface* box =
            QAccessible::queryAccessibleInterface(edit1())->textInterface();
        ASSERT_NE(box, nullptr);
        const int length = static_cast<int>(maskText(mask).size());
        EXPECT_EQ(box->text(0, box->characterCount()), maskText(mask));
        for (const int offset : {0, length}) {
            int start = -1;
            int end = -1;
            box->attributes(offset, &start, &end);
            EXPECT_EQ(QPoint(start, end), QPoint(0, length)) << maskText(mask).toStdString();
        }
    }
}

struct MenuKeysCase {
    const char* item;
    const char* keys;
};

TEST_F(Reader, MenuItemsGiveTheirKeysInTheBussForm) {
    const MenuKeysCase cases[] = {
        {"OpenO1", "o;<Alt>f:o;<Control>o"},
        {"SaveAs1", "a;<Alt>f:a;<Control><Alt>a"},
        {"ExitX1", "x;<Alt>f:x;<Control>q"},
        {"CalcQuorvel1", "c;<Alt>e:c;<Control><Alt>c"},
        {"CopyQuorvel1", "q;<Alt>e:q;<Control><Alt>d"},
        {"EditLvlTypestxt1", "e;<Alt>e:e;<Control><Alt>e"},
        {"Me1", "m;<Alt>h:m;"},
        // The Edit menu's key, which the menu gave it.
        {"EditT1", "<Alt>e;<Alt>e;"},
    };
    for (const MenuKeysCase& c : cases) {
        SCOPED_TRACE(c.item);
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(action(c.item));
        ASSERT_NE(item, nullptr);
        QAccessibleActionInterface* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_EQ(actions->actionNames().size(), 1);
        EXPECT_EQ(actions->keyBindingsForAction(actions->actionNames().constFirst()),
                  QStringList{QString::fromLatin1(c.keys)});
    }
    // What UI Automation reads stays what the menu shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(action("CalcQuorvel1"))
                  ->text(QAccessible::Accelerator),
              action("CalcQuorvel1")->shortcut().toString(QKeySequence::NativeText));
}

TEST_F(Reader, AMoveAlongARowSaysTheRowAndAMoveToAnotherRowDoesNot) {
    press(Qt::Key_Right);
    press(Qt::Key_End);
    press(Qt::Key_Down);
    press(Qt::Key_Home);
    EXPECT_EQ(focusedDescriptions(), (std::vector<QString>{QStringLiteral("2"), QStringLiteral("2"),
                                                           QString(), QStringLiteral("3")}));
    // Only the current cell says its row: the one left behind says nothing more.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
    EXPECT_EQ(table->tableInterface()->cellAt(2, 1)->text(QAccessible::Description),
              QStringLiteral("3"));
    EXPECT_EQ(table->tableInterface()->cellAt(1, 36)->text(QAccessible::Description), QString());
    EXPECT_FALSE(m_events.of(QAccessible::DescriptionChanged).empty());

    // With the lock on, the row's headers are its line number and its name.
    checkBox1()->click();
    grid()->setFocus();
    QCoreApplication::processEvents();
    m_events.clear();
    press(Qt::Key_Right);
    EXPECT_EQ(focusedDescriptions(), std::vector<QString>{QStringLiteral("2 Level2")});
    checkBox1()->click();
}

TEST_F(Reader, AStretchedRangeIsSaidAsItGrowsAndShrinks) {
    grid()->setCurrentCell(3, 1);
    m_events.clear();
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(said(), (std::vector<QString>{QStringLiteral("B0 2 through B1 2 selected"),
                                            QStringLiteral("B0 2 through B1 3 selected"),
                                            QStringLiteral("B0 2 through B0 3 selected"),
                                            QStringLiteral("B0 2 selected")}));

    // A plain move says nothing of the range it collapses; Shift with a click stretches one.
    press(Qt::Key_Down, Qt::ShiftModifier);
    m_events.clear();
    press(Qt::Key_Right);
    EXPECT_TRUE(said().empty());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid()->cellRect(6, 3).center());
    EXPECT_EQ(said(), std::vector<QString>{QStringLiteral("B1 2 through B3 4 selected")});
}

} // namespace
} // namespace quorvel
