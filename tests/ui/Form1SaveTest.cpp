// File > Save (Ctrl+S) after another program changed the table since Open: the window
// asks before it writes over that change, and No leaves the file as the other program
// left it. Save As asks nothing, and neither does Save of a table nobody else touched.

#include "tests/support/FileBytes.h"
#include "tests/ui/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace quorvel {
namespace {

using test::fileBytes;

class Form1SaveTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        m_path = writeTable(QStringLiteral("LvlTypes.txt"), {1, 2, 3, 4, 5});
        m_loaded = fileBytes(m_path);
        openTable(m_path);
    }

    // Another program writes the table anew: more lines than were loaded.
    void changeBehindTheWindowsBack() {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_changed = QByteArray::fromStdString(tableText({1, 2, 3, 4, 5, 6, 7, 8}));
        file.write(m_changed);
    }

    // The shortcut goes to the active window.
    void pressCtrlS() {
        waitUntilActive();
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    }

    QString m_path;
    QByteArray m_loaded;
    QByteArray m_changed;
};

TEST_F(Form1SaveTest, CtrlSAsksBeforeItWritesOverAnotherProgramsChange) {
    changeBehindTheWindowsBack();
    const test::Question no = answerQuestion(false, [&] { pressCtrlS(); });
    ASSERT_TRUE(no.asked);
    EXPECT_EQ(no.caption, QStringLiteral("Quorvel"));
    EXPECT_TRUE(no.text.contains(QDir::toNativeSeparators(m_path))) << no.text.toStdString();
    EXPECT_EQ(fileBytes(m_path), m_changed);

    // Asked again, and Yes writes the table as loaded over the change.
    const test::Question yes = answerQuestion(true, [&] { pressCtrlS(); });
    EXPECT_TRUE(yes.asked);
    EXPECT_EQ(fileBytes(m_path), m_loaded);
    EXPECT_TRUE(boxes().empty());

    // What the window wrote itself is no change of another's: the next Save asks nothing.
    const test::Question again = answerQuestion(false, [&] { pressCtrlS(); });
    EXPECT_FALSE(again.asked);
    EXPECT_EQ(fileBytes(m_path), m_loaded);
}

TEST_F(Form1SaveTest, SaveAsReplacesAChangedTableWithoutAQuestion) {
    changeBehindTheWindowsBack();
    m_dialogs.setNextAnswer(m_path);
    const test::Question asked = answerQuestion(false, [&] { triggerAction("SaveAs1"); });
    EXPECT_FALSE(asked.asked);
    EXPECT_EQ(fileBytes(m_path), m_loaded);
    EXPECT_TRUE(boxes().empty());
}

} // namespace
} // namespace quorvel
