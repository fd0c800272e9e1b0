#include "platform/MenuBuilder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace quorvel::platform {
namespace {

// A window with a menu shaped like the program's, counting what each item ran.
class MenuBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto item = [this](const char* name, const char* caption, int code) {
            return MenuItem{QString::fromLatin1(name),
                            QString::fromLatin1(caption),
                            code,
                            [this, name] { ++m_runs[name]; },
                            {}};
        };
        const std::vector<MenuItem> menus{
            {"FileF1",
             "&File",
             0,
             {},
             {item("OpenO1", "&Open", 16463), item("SaveS1", "&Save", 16467),
              item("SaveAs1", "Save &As..", 49217), MenuItem{"N1", "-", 0, {}, {}},
              item("ExitX1", "E&xit", 16465)}},
            {"EditT1",
             "Edit",
             0,
             {},
             {item("CalcQuorvel1", "&Calc Quorvel", 49219),
              item("CopyQuorvel1", "Copy &Quorvel", 49220),
              item("EditLvlTypestxt1", "&Edit LvlTypes.txt", 49221)}},
            {"Help1", "&Help", 0, {}, {item("Me1", "&Me^^", 0), item("About1", "&About", 0)}},
        };
        MenuBuilder::build(*m_window.menuBar(), menus);
    }

    QAction* action(const char* name) {
        auto* found = m_window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QMainWindow m_window;
    std::map<std::string, int> m_runs;
};

TEST_F(MenuBuilderTest, CompletesTheMenuBarsAccessKeys) {
    const auto* edit = m_window.findChild<QMenu*>(QStringLiteral("EditT1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
    // The toolkit opens the menu on the key its title marks.
    EXPECT_EQ(QKeySequence::mnemonic(edit->title()), QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_EQ(m_window.findChild<QMenu*>(QStringLiteral("FileF1"))->title(),
              QStringLiteral("&File"));
}

TEST_F(MenuBuilderTest, ItemsCarryCaptionShortcutAndOrder) {
    const auto* file = m_window.findChild<QMenu*>(QStringLiteral("FileF1"));
    ASSERT_NE(file, nullptr);
    const QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("OpenO1"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Save &As.."));
    EXPECT_EQ(items[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("N1"));
    EXPECT_EQ(items[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(action("Me1")->shortcut().isEmpty());
}

TEST_F(MenuBuilderTest, TriggeringAnItemRunsItsHandlerOnly) {
    action("SaveS1")->trigger();
    EXPECT_EQ(m_runs, (std::map<std::string, int>{{"SaveS1", 1}}));
}

TEST_F(MenuBuilderTest, ShortcutsWorkWhileTheWindowHasTheFocus) {
    m_window.show();
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QTest::keyClick(&m_window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&m_window, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_runs, (std::map<std::string, int>{
                          {"OpenO1", 1}, {"CalcQuorvel1", 1}, {"EditLvlTypestxt1", 1}}));
}

} // namespace
} // namespace quorvel::platform
