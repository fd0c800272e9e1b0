// A failed command leaves the window usable for the next one.
#include "tests/support/FileBytes.h"
#include "tests/ui/Form1Fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace quorvel {
namespace {

using test::fileBytes;

using Faults = Form1Fixture;

TEST_F(Faults, AFailedSaveShowsTheErrorAndTheNextCalcAndSaveWork) {
    const std::vector<std::uint32_t> masks{0x00000005U, 0x80000001U};
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const QByteArray loaded = fileBytes(path);
    openTable(path);

    const QString nowhere = m_dir.filePath(QStringLiteral("missing/LvlTypes.txt"));
    m_dialogs.setNextAnswer(nowhere);
    triggerAction("SaveAs1");
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Cannot create file %1.").arg(QDir::toNativeSeparators(nowhere)));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("LvlTypes.txt")});
    EXPECT_EQ(fileBytes(path), loaded);

    grid()->setCurrentCell(1, 2);
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[1]));

    // Save still goes to the file that was opened, and gets there.
    QFile::remove(path);
    triggerAction("SaveS1");
    EXPECT_EQ(fileBytes(path), loaded);
    EXPECT_EQ(boxes().size(), 1U);
}

// Its owner made the table read-only: Save says it cannot create the file and leaves it as it
// was, whoever runs the window (the tests run as root, who passes the permission bits).
TEST_F(Faults, SavingAReadOnlyTableShowsCannotCreateAndLeavesIt) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), {0x00000005U});
    const QByteArray loaded = fileBytes(path);
    openTable(path);
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    triggerAction("SaveS1");
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Cannot create file %1.").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(fileBytes(path), loaded);
    EXPECT_EQ(QFile::permissions(path) &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("LvlTypes.txt")});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A path outside ASCII reaches the table as UTF-8 on Windows, and its error box must read
// it so: the box shows the path exactly as the caption showed it after the open.
TEST_F(Faults, TheErrorBoxShowsAFolderNameOutsideAsciiAsTheCaptionDoes) {
    const struct {
        const char* script;
        QString folder;
    } cases[] = {
        {"Cyrillic", QStringLiteral(u"Таблицы уровней")},
        {"CJK", QStringLiteral(u"表格数据")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(c.folder));
        const QString path =
            writeTable(c.folder + QStringLiteral("/LvlTypes.txt"), {0x00000001U, 0x00000002U});
        openTable(path);
        const QString opened = QStringLiteral("Calc Quorvel  ");
        ASSERT_TRUE(m_form->windowTitle().startsWith(opened));
        const QString shown = m_form->windowTitle().mid(opened.size());
        EXPECT_EQ(shown.toStdString(), QDir::toNativeSeparators(path).toStdString());

        const std::size_t before = boxes().size();
        ASSERT_TRUE(QFile::remove(path));
        openTable(path);
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_EQ(boxes().back().text.toStdString(),
                  QStringLiteral("Cannot open file %1.").arg(shown).toStdString());
    }
}

} // namespace
} // namespace quorvel
