// A failed command leaves the window usable for the next one.
#include "FileBytes.h"
#include "Form1Fixture.h"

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
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Cannot create file %1.").arg(nowhere));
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
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Cannot create file %1.").arg(path));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(fileBytes(path), loaded);
    EXPECT_EQ(QFile::permissions(path) &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("LvlTypes.txt")});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
} // namespace quorvel
