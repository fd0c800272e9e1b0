// The window's commands, driven from outside as a person would use them.
#include "tests/support/FileBytes.h"
#include "tests/ui/Form1Fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quorvel {
namespace {

const std::vector<std::uint32_t> masks{0x00000005U, 0x80000001U, 0x7FFFFFFFU, 0x00000000U,
                                       0xFFFFFFFFU};

using test::fileBytes;

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using Commands = Form1Fixture;

TEST_F(Commands, TypicalUseOpensCalculatesAndCopies) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quorvel Calc"));

    openTable(path);
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(grid()->cellText(1, 0), QStringLiteral("Name"));
    EXPECT_EQ(grid()->cellText(0, 2), QStringLiteral("3"));
    EXPECT_EQ(grid()->cellText(1, 2), QStringLiteral("Level3"));
    const auto& shown = m_dialogs.requests();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].initialName, QStringLiteral("LvlTypes.txt"));
    EXPECT_EQ(shown[0].nameFilters, QStringList{QStringLiteral("LvlTypes.txt (LvlTypes.txt)")});

    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    ASSERT_EQ(grid()->row(), 2);
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[1]));

    QTest::mouseClick(button("Copy1"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), maskText(masks[1]));
    EXPECT_EQ(edit1()->selectedText(), edit1()->text());
    EXPECT_TRUE(boxes().empty());
}

struct CommandWay {
    const char* name;
    std::function<void(Commands&)> run;
};

TEST_F(Commands, CalcByButtonMenuAndShortcutGiveTheCurrentRowsMask) {
    openTable(writeTable(QStringLiteral("LvlTypes.txt"), masks));
    const std::vector<CommandWay> ways{
        {"button", [](Commands& t) { QTest::mouseClick(t.button("Calc1"), Qt::LeftButton); }},
        {"menu item", [](Commands& t) { t.triggerAction("CalcQuorvel1"); }},
        {"Ctrl+Alt+C",
         [](Commands& t) {
             QTest::keyClick(t.grid(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
         }},
    };
    int row = 1;
    for (const CommandWay& way : ways) {
        SCOPED_TRACE(way.name);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        ++row;
        ASSERT_EQ(grid()->row(), row);
        edit1()->clear();
        way.run(*this);
        EXPECT_EQ(edit1()->text(), maskText(masks[static_cast<std::size_t>(row - 1)]));
    }
}

TEST_F(Commands, CopyByButtonMenuAndShortcutCopyWhatEdit1Holds) {
    const std::vector<CommandWay> ways{
        {"button", [](Commands& t) { QTest::mouseClick(t.button("Copy1"), Qt::LeftButton); }},
        {"menu item", [](Commands& t) { t.triggerAction("CopyQuorvel1"); }},
        {"Ctrl+Alt+D",
         [](Commands& t) {
             QTest::keyClick(t.grid(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
         }},
    };
    int n = 0;
    for (const CommandWay& way : ways) {
        SCOPED_TRACE(way.name);
        const QString typed = QStringLiteral("typed %1").arg(++n);
        edit1()->clear();
        edit1()->setFocus();
        QTest::keyClicks(edit1(), typed);
        grid()->setFocus();
        QApplication::clipboard()->clear();
        way.run(*this);
        EXPECT_EQ(QApplication::clipboard()->text(), typed);
        EXPECT_EQ(edit1()->selectedText(), typed);
    }
}

TEST_F(Commands, CalcBeforeAnyLoadShowsMinusOne) {
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), QStringLiteral("-1"));
}

TEST_F(Commands, SwitchingTheLockMakesRowOneCurrent) {
    openTable(writeTable(QStringLiteral("LvlTypes.txt"), masks));
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "lock on" : "lock off");
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Down);
        ASSERT_EQ(grid()->row(), 3);
        checkBox1()->click();
        EXPECT_EQ(checkBox1()->isChecked(), locked);
        EXPECT_EQ(grid()->fixedCols(), locked ? 2 : 1);
        EXPECT_EQ(grid()->row(), 1);
        EXPECT_EQ(grid()->col(), locked ? 2 : 1);
        QTest::mouseClick(button("Calc1"), Qt::LeftButton);
        EXPECT_EQ(edit1()->text(), maskText(masks[0]));
    }
}

// Moves the cursor to the cell of bit `bit` in grid row `row` and types text into it.
void editBitCell(Commands& t, int row, int bit, const QString& text) {
    platform::StringGrid* grid = t.grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    for (int r = 1; r < row; ++r) {
        QTest::keyClick(grid, Qt::Key_Down);
    }
    for (int c = 1; c < 3 + bit; ++c) {
        QTest::keyClick(grid, Qt::Key_Right);
    }
    ASSERT_EQ(grid->col(), 3 + bit);
    // The first character opens the editor, which then has the focus.
    QTest::keyClick(grid, text.at(0).toLatin1());
    ASSERT_TRUE(grid->isEditorOpen());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(grid->isEditorOpen());
}

TEST_F(Commands, EditsFeedCalcAndTheNextOpenDiscardsThem) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    openTable(path);
    triggerAction("EditLvlTypestxt1");
    ASSERT_TRUE(grid()->editingEnabled());

    editBitCell(*this, 1, 1, QStringLiteral("1")); // row 1 holds 0b101: set bit 1
    EXPECT_EQ(grid()->cellText(4, 1), QStringLiteral("1"));
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[0] | 2U));
    // Choosing the item again changes nothing.
    triggerAction("EditLvlTypestxt1");
    EXPECT_TRUE(grid()->editingEnabled());

    openTable(path);
    EXPECT_EQ(grid()->cellText(4, 1), QStringLiteral("0"));
    grid()->setCurrentCell(1, 1);
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[0]));
}

// The editor is open on a cell of one table when another is opened (by its shortcut, from
// inside the editor): nothing of the first table survives, by any key.
TEST_F(Commands, OpenClosesTheEditorAndNothingOfTheEarlierFileSurvives) {
    const QString first = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    QDir(m_dir.path()).mkdir(QStringLiteral("other"));
    const std::vector<std::uint32_t> otherMasks{0x00000000U, 0x00000002U};
    const QString second = writeTable(QStringLiteral("other/LvlTypes.txt"), otherMasks);
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}, {"F2", Qt::Key_F2}};
    for (const auto& after : keys) {
        SCOPED_TRACE(after.name);
        openTable(first);
        triggerAction("EditLvlTypestxt1");
        grid()->setFocus();
        grid()->setCurrentCell(3, 1); // bit 0 of the first table's row 1: "1"
        QTest::keyClick(grid(), Qt::Key_7);
        ASSERT_TRUE(grid()->isEditorOpen());

        m_dialogs.setNextAnswer(second);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(m_form->windowTitle(),
                  QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(second));
        EXPECT_FALSE(grid()->isEditorOpen());
        EXPECT_EQ(grid()->cellText(3, 1), QStringLiteral("0"));

        QTest::keyClick(QApplication::focusWidget(), after.key);
        if (grid()->isEditorOpen()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        EXPECT_EQ(grid()->cellText(3, 1), QStringLiteral("0"));
        QTest::mouseClick(button("Calc1"), Qt::LeftButton);
        EXPECT_EQ(edit1()->text(), maskText(otherMasks[0]));
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Commands, SaveAndSaveAsWriteTheTextAsLoadedNeverTheEdits) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const QByteArray loaded = fileBytes(path);
    openTable(path);
    triggerAction("EditLvlTypestxt1");
    editBitCell(*this, 2, 3, QStringLiteral("edited"));

    // Save As onto an existing file replaces it without a question.
    const QString copy = m_dir.filePath(QStringLiteral("copy.txt"));
    writeBytes(copy, "older content");
    m_dialogs.setNextAnswer(copy);
    triggerAction("SaveAs1");
    EXPECT_EQ(fileBytes(copy), loaded);
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path));

    // A later Save still goes to the file that was opened, once asked whether it may write
    // over the change made behind the window's back.
    writeBytes(path, "changed behind the window's back");
    EXPECT_TRUE(answerQuestion(true, [&] { triggerAction("SaveS1"); }).asked);
    EXPECT_EQ(fileBytes(path), loaded);
    EXPECT_EQ(fileBytes(copy), loaded);
    EXPECT_TRUE(boxes().empty());

    // The next Save As opens with the name last confirmed in it.
    m_dialogs.setNextAnswer(std::nullopt);
    triggerAction("SaveAs1");
    const auto& shown = m_dialogs.requests();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().initialName, QStringLiteral("copy.txt"));
    EXPECT_EQ(shown.back().directory, m_dir.path());
}

TEST_F(Commands, SaveBeforeAnyLoadDoesNothing) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    triggerAction("SaveS1");
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Commands, FailedOpenShowsTheErrorAndKeepsTheGrid) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    openTable(path);
    const QString missing = m_dir.filePath(QStringLiteral("missing/LvlTypes.txt"));

    openTable(missing);
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Cannot open file %1.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Calc Quorvel"));
    EXPECT_EQ(grid()->cellText(1, 1), QStringLiteral("Level2"));

    // The window goes on working.
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[0]));
}

TEST_F(Commands, CancelledFirstOpenShowsOnlyTheLineNumbers) {
    m_dialogs.setNextAnswer(std::nullopt);
    triggerAction("OpenO1");
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Calc Quorvel  "));
    for (int row = 0; row < grid()->rowCount(); ++row) {
        EXPECT_EQ(grid()->cellText(0, row), QString::number(row + 1));
        for (int col = 1; col < grid()->colCount(); ++col) {
            EXPECT_TRUE(grid()->cellText(col, row).isEmpty()) << col << "," << row;
        }
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Commands, CancelledLaterOpenRefillsFromTheLoadedText) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    openTable(path);
    triggerAction("EditLvlTypestxt1");
    editBitCell(*this, 1, 0, QStringLiteral("0"));
    ASSERT_EQ(grid()->cellText(3, 1), QStringLiteral("0"));

    m_dialogs.setNextAnswer(std::nullopt);
    triggerAction("OpenO1");
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(grid()->cellText(3, 1), QStringLiteral("1"));
    // The dialog opened with the path confirmed before.
    const auto& shown = m_dialogs.requests();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1].directory, m_dir.path());
    EXPECT_EQ(shown[1].initialName, QStringLiteral("LvlTypes.txt"));
}

TEST_F(Commands, MeShowsTheAuthorNoteOwnedByTheWindow) {
    triggerAction("Me1");
    ASSERT_EQ(boxes().size(), 1U);
    const platform::MessageBoxRequest& note = boxes()[0];
    EXPECT_EQ(note.caption, QString::fromUtf16(u"Me\uFF1F\uFF1F"));
    EXPECT_FALSE(note.text.isEmpty());
    EXPECT_FALSE(note.text.contains(u'\n'));
    EXPECT_EQ(note.icon, platform::MessageBoxRequest::Icon::None);
    EXPECT_EQ(note.owner.data(), m_form.get());
}

TEST_F(Commands, AboutShowsTheGivenBoxModally) {
    triggerAction("About1"); // no box yet: nothing happens
    QDialog box(m_form.get());
    m_form->setAboutBox(&box);
    QWidget* modal = nullptr;
    QTimer::singleShot(0, &box, [&] {
        modal = QApplication::activeModalWidget();
        box.accept();
    });
    triggerAction("About1");
    EXPECT_EQ(modal, &box);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(Commands, ExitClosesTheWindowWithoutAQuestion) {
    triggerAction("ExitX1");
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(boxes().empty());
}

} // namespace
} // namespace quorvel
