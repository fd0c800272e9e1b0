// The toolkit's file dialog as a screen reader reads it: its folder as it opens and as it
// shows another, the type box named by its label, the file under the cursor as the list
// takes the focus, and the file name whole.
#include "platform/FileDialogAccessibility.h"

#include "tests/support/AccessibleEvents.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

// An open dialog as the main window shows it, in a folder of a table and a sub-folder.
class FileDialogAccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        QFile table(m_folder.filePath(QStringLiteral("LvlTypes.txt")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.close();
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("sub")));
        m_dialog.setDirectory(m_folder.path());
        m_dialog.setFileMode(QFileDialog::AnyFile);
        m_dialog.setNameFilters({QStringLiteral("LvlTypes.txt (LvlTypes.txt)")});
        m_dialog.selectFile(QStringLiteral("LvlTypes.txt"));
        FileDialogAccessibility::attach(m_dialog);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
        // The folder is read in the background.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return files()->model()->rowCount(files()->rootIndex()) == 2; }));
    }

    QAbstractItemView* files() const {
        for (auto* view : m_dialog.findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && view->objectName() != QStringLiteral("sidebar")) {
                return view;
            }
        }
        return nullptr;
    }
    QLineEdit* nameEdit() const {
        return m_dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    static QString folder(const QString& path) {
        return QStringLiteral("Folder ") + QDir::toNativeSeparators(path);
    }

    QTemporaryDir m_folder;
    QFileDialog m_dialog;
};

TEST_F(FileDialogAccessibilityTest, OpensSayingItsFolderAndReadsTheFileNameWhole) {
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&m_dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), m_dialog.windowTitle());
    EXPECT_EQ(dialog->text(QAccessible::Description), folder(m_folder.path()));

    // The label of the type box names the box, instead of standing as the dialog's text.
    auto* typeBox = m_dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(typeBox, nullptr);
    const auto labels =
        QAccessible::queryAccessibleInterface(typeBox)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(),
              m_dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel")));

    ASSERT_NE(nameEdit(), nullptr);
    ASSERT_EQ(nameEdit()->text(), QStringLiteral("LvlTypes.txt"));
    QAccessibleTextInterface* name =
        QAccessible::queryAccessibleInterface(nameEdit())->textInterface();
    int start = -1;
    int end = -1;
    name->attributes(0, &start, &end);
    EXPECT_EQ(QPoint(start, end), QPoint(0, 12));
}

TEST_F(FileDialogAccessibilityTest, TheListTakingTheFocusFocusesTheNamedFileAfterItself) {
    AccessibleEvents events;
    nameEdit()->setFocus();
    QTest::keyClick(nameEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return files()->hasFocus(); }));
    QCoreApplication::processEvents();

    const std::vector<AccessibleEvents::Event> focus = events.of(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().object, files());
    EXPECT_EQ(focus.back().name, QStringLiteral("LvlTypes.txt")) << "the item, not the list";
    EXPECT_EQ(files()->currentIndex().data().toString(), QStringLiteral("LvlTypes.txt"));

    // Back in the list after leaving it, the cursor's file is told again.
    QTest::keyClicks(files(), QStringLiteral("sub"));
    ASSERT_EQ(files()->currentIndex().data().toString(), QStringLiteral("sub"));
    QTest::keyClick(files(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !files()->hasFocus(); }));
    events.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return files()->hasFocus(); }));
    QCoreApplication::processEvents();
    ASSERT_FALSE(events.of(QAccessible::Focus).empty());
    EXPECT_EQ(events.of(QAccessible::Focus).back().name, QStringLiteral("sub"));
}

TEST_F(FileDialogAccessibilityTest, AnotherFolderIsSaidAsItShows) {
    files()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return files()->hasFocus(); }));
    QTest::keyClicks(files(), QStringLiteral("sub"));
    ASSERT_EQ(files()->currentIndex().data().toString(), QStringLiteral("sub"));
    AccessibleEvents events;
    QTest::keyClick(files(), Qt::Key_Return);
    const QString sub = m_folder.filePath(QStringLiteral("sub"));
    ASSERT_EQ(m_dialog.directory().absolutePath(), sub);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&m_dialog)->text(QAccessible::Description),
              folder(sub));
    const std::vector<AccessibleEvents::Event> said = events.of(QAccessible::ObjectShow);
    ASSERT_EQ(said.size(), 1U);
    EXPECT_EQ(said[0].role, QAccessible::Notification);
    EXPECT_EQ(said[0].name, folder(sub));
}

} // namespace
} // namespace quorvel::platform
