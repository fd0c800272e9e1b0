// Menu items as a screen reader reads them: the toolkit's items in what they say, with
// their keys in the accessibility bus's form, "mnemonic;full-path;accelerator".
#include "platform/MenuItemAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

class MenuItemAccessibleTest : public testing::Test {
protected:
    void SetUp() override {
        QMenu* file = m_file = m_window.menuBar()->addMenu(QStringLiteral("&File"));
        m_open = file->addAction(QStringLiteral("&Open"));
        m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        file->addAction(QStringLiteral("Save &As.."))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
        m_separator = file->addSeparator();
        m_recent = file->addMenu(QStringLiteral("&Recent"));
        m_recent->addAction(QStringLiteral("&Last one"))
            ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
        m_recent->addAction(QStringLiteral("No key"));
        QMenu* help = m_window.menuBar()->addMenu(QStringLiteral("&Help"));
        help->addAction(QStringLiteral("&Me^^"));
        help->addAction(QStringLiteral("Page &down"))->setShortcut(QKeySequence(Qt::Key_PageDown));
        m_popup.addAction(QStringLiteral("&Undo"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    }

    // The item of the menu (or bar) with that text.
    QAccessibleInterface* item(QWidget& menu, const QString& text) const {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                return QAccessible::queryAccessibleInterface(action);
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    // The keys of the item's one action, "(none)" where it has none.
    static QString keys(QAccessibleInterface* item) {
        QAccessibleActionInterface* actions = item->actionInterface();
        const QStringList bindings =
            actions != nullptr && !actions->actionNames().isEmpty()
                ? actions->keyBindingsForAction(actions->actionNames().constFirst())
                : QStringList();
        return bindings.isEmpty() ? QStringLiteral("(none)") : bindings.join(QStringLiteral(" | "));
    }
    QMenu* file() const { return m_file; }

    QMainWindow m_window;
    QMenu m_popup;
    QMenu* m_file = nullptr;
    QAction* m_open = nullptr;
    QAction* m_separator = nullptr;
    QMenu* m_recent = nullptr;
};

struct BindingCase {
    const char* where;
    const char* text;
    const char* keys;
    const char* accelerator; // what UI Automation reads
};

TEST_F(MenuItemAccessibleTest, KeysComeInTheBussFormAndTheAcceleratorAsShown) {
    QMenu* help = m_window.menuBar()->actions().at(1)->menu();
    const BindingCase cases[] = {
        {"bar", "&File", "<Alt>f;<Alt>f;", "Alt+F"},
        {"file", "&Open", "o;<Alt>f:o;<Control>o", "Ctrl+O"},
        {"file", "Save &As..", "a;<Alt>f:a;<Control><Alt>a", "Ctrl+Alt+A"},
        {"file", "&Recent", "r;<Alt>f:r;", "Alt+R"},
        {"recent", "&Last one", "l;<Alt>f:r:l;<Shift>F2", "Shift+F2"},
        {"recent", "No key", "(none)", ""},
        {"help", "&Me^^", "m;<Alt>h:m;", "Alt+M"},
        {"help", "Page &down", "d;<Alt>h:d;Page_Down", "PgDown"},
        {"popup", "&Undo", "u;u;<Control>z", "Ctrl+Z"},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString where = QString::fromLatin1(c.where);
        QWidget& menu = where == u"bar"      ? *static_cast<QWidget*>(m_window.menuBar())
                        : where == u"file"   ? *static_cast<QWidget*>(file())
                        : where == u"recent" ? *static_cast<QWidget*>(m_recent)
                        : where == u"help"   ? *static_cast<QWidget*>(help)
                                             : *static_cast<QWidget*>(&m_popup);
        QAccessibleInterface* read = item(menu, QString::fromLatin1(c.text));
        ASSERT_NE(dynamic_cast<MenuItemAccessible*>(read), nullptr);
        EXPECT_EQ(keys(read), QString::fromLatin1(c.keys));
        EXPECT_EQ(read->text(QAccessible::Accelerator), QString::fromLatin1(c.accelerator));
    }
    EXPECT_EQ(keys(QAccessible::queryAccessibleInterface(m_separator)), QStringLiteral("(none)"));
}

TEST_F(MenuItemAccessibleTest, ItemsStandInTheirMenusAsTheToolkitsDo) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(m_window.menuBar());
    ASSERT_EQ(bar->childCount(), 2);
    QAccessibleInterface* fileItem = bar->child(0);
    EXPECT_EQ(fileItem->role(), QAccessible::MenuItem);
    EXPECT_EQ(fileItem->text(QAccessible::Name), QStringLiteral("File"));
    EXPECT_EQ(fileItem->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(fileItem), 0);
    // A menu of the bar holds its menu, which holds its items.
    ASSERT_EQ(fileItem->childCount(), 1);
    QAccessibleInterface* menu = fileItem->child(0);
    EXPECT_EQ(menu->object(), file());
    EXPECT_EQ(fileItem->indexOfChild(menu), 0);
    QAccessibleInterface* open = menu->child(0);
    EXPECT_EQ(open->object(), m_open);
    EXPECT_EQ(open->text(QAccessible::Name), QStringLiteral("Open"));
    EXPECT_EQ(open->parent(), menu);
    EXPECT_EQ(open->childCount(), 0);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::Separator);
    EXPECT_TRUE(menu->child(2)->state().disabled);
    EXPECT_TRUE(open->state().invisible) << "its menu is closed";

    m_open->setEnabled(false);
    EXPECT_TRUE(open->state().disabled);
    m_open->setEnabled(true);
    m_open->setCheckable(true);
    m_open->setChecked(true);
    EXPECT_TRUE(open->state().checkable);
    EXPECT_TRUE(open->state().checked);
}

TEST_F(MenuItemAccessibleTest, ItsActionChoosesTheItemOrOpensItsMenu) {
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    QAccessibleInterface* fileItem = item(*m_window.menuBar(), QStringLiteral("&File"));
    EXPECT_EQ(fileItem->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::showMenuAction()});
    const QRect place = m_window.menuBar()->actionGeometry(file()->menuAction());
    EXPECT_EQ(fileItem->rect(), place.translated(m_window.menuBar()->mapToGlobal(QPoint(0, 0))));
    fileItem->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(QTest::qWaitFor([this] { return file()->isVisible(); }));

    QAccessibleInterface* open = item(*file(), QStringLiteral("&Open"));
    EXPECT_FALSE(open->state().invisible);
    EXPECT_TRUE(open->rect().intersects(file()->geometry()));
    QSignalSpy chosen(m_open, &QAction::triggered);
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen.count(), 1);
    file()->hide();
}

} // namespace
} // namespace quorvel::platform
