// A failed command leaves the window usable for the next one.
#include "Form1Fixture.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFile>

namespace quorvel {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

using Faults = Form1Fixture;

TEST_F(Faults, AFailedSaveShowsTheErrorAndTheNextCalcAndSaveWork) {
    const std::vector<std::uint32_t> masks{0x00000005U, 0x80000001U};
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const QByteArray loaded = fileBytes(path);
    openTable(path);

    const QString nowhere = m_dir.filePath(QStringLiteral("missing/LvlTypes.txt"));
    platform::FileDialog::setNextAnswer(nowhere);
    triggerAction("SaveAs1");
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Cannot create file %1.").arg(nowhere));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("LvlTypes.txt")});
    EXPECT_EQ(fileBytes(path), loaded);

    grid()->setCurrentCell(1, 2);
    UserInput::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[1]));

    // Save still goes to the file that was opened, and gets there.
    QFile::remove(path);
    triggerAction("SaveS1");
    EXPECT_EQ(fileBytes(path), loaded);
    EXPECT_EQ(boxes().size(), 1U);
}

} // namespace
} // namespace quorvel
