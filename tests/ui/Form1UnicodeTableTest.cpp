// A table with a byte-order mark through the real window: Excel's "Unicode Text" export,
// opened, calculated and saved as a person would, with the keys.
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramText.h"
#include "tests/ui/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

namespace quorvel {
namespace {

using UnicodeTable = Form1Fixture;

// The text a cell shows for UTF-8 and Windows-1252 expectations, as the grid shows it.
QString shown(const std::string& utf8, const std::string& cp1252) {
    const std::optional<std::string> text = test::programText(utf8, cp1252);
    return text ? QString::fromLocal8Bit(text->data(), static_cast<qsizetype>(text->size()))
                : QString();
}

// File > Open shows the export's cells as the same table in 8-bit text would, the title
// without the mark; Calc gives the mask of the row; File > Save writes the file back byte
// for byte, the characters the program's code page lacks among them, and so does Save As.
TEST_F(UnicodeTable, AnExcelExportOpensCalculatesAndSavesBackAsItWas) {
    if (!test::programText("", "")) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    const QString path = m_dir.filePath(QStringLiteral("LvlTypes.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_FIXTURES_DIR "/excel-unicode-text.txt"), path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray original = test::fileBytes(path);

    grid()->setFocus();
    m_dialogs.setNextAnswer(path);
    QTest::keyClick(grid(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(grid()->cellText(1, 0), QStringLiteral("ID"));
    EXPECT_EQ(grid()->cellText(2, 1), shown("Caf\u00e9", "Caf\xe9"));
    EXPECT_EQ(grid()->cellText(2, 2), shown("\u041f\u0435\u0449\u0435\u0440\u0430", "??????"));
    EXPECT_EQ(grid()->cellText(2, 3), shown("\u68ee\u6797", "??"));
    EXPECT_EQ(grid()->cellText(3, 4), shown("\uff10", "?"));
    EXPECT_EQ(grid()->cellText(36, 2), QStringLiteral("1"));

    // Line 3 holds 0 in columns 3 and 4 and nothing in 5 to 34.
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    ASSERT_EQ(grid()->row(), 2);
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(edit1()->text(), QStringLiteral("-4"));

    const QString copy = m_dir.filePath(QStringLiteral("copy/LvlTypes.txt"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("copy")));
    m_dialogs.setNextAnswer(copy);
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(test::fileBytes(copy), original);
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::fileBytes(path), original);
    EXPECT_TRUE(boxes().empty());
}

} // namespace
} // namespace quorvel
