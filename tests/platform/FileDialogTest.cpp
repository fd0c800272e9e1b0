#include "platform/FileDialog.h"

#include "tests/support/FileDialogTestGuard.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quorvel::platform {
namespace {

const QString LvlTypes = QStringLiteral("LvlTypes.txt");

struct FilterCase {
    const char* filter;
    QStringList shown;
};

TEST(FileDialogFilter, BecomesTheToolkitsNameFilters) {
    const FilterCase cases[] = {
        {"LvlTypes.txt|LvlTypes.txt", {"LvlTypes.txt (LvlTypes.txt)"}},
        {"Text|*.txt;*.csv", {"Text (*.txt *.csv)"}},
        {"Text|*.txt|All|*.*", {"Text (*.txt)", "All (*.*)"}},
        {"Text (*.txt)|*.txt", {"Text (*.txt)"}},
        {"Odd one out", {}},
        {"", {}},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(FileDialog::nameFiltersOf(QString::fromLatin1(c.filter)), c.shown) << c.filter;
    }
}

// A dialog set up as the main window's: the table's filter and initial name.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_open.setFilter(QStringLiteral("LvlTypes.txt|LvlTypes.txt"));
        m_open.setFileName(LvlTypes);
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    FileDialogTestGuard m_guard;
    QTemporaryDir m_folder;
    FileDialog m_open{FileDialog::Kind::Open};
};

TEST_F(FileDialogTest, FirstShowingOffersTheInitialName) {
    m_guard.setNextAnswer(std::nullopt);
    EXPECT_FALSE(m_open.execute(nullptr));
    ASSERT_EQ(m_guard.requests().size(), 1u);
    const FileDialogRequest& shown = m_guard.requests().front();
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.title, QStringLiteral("Open"));
    EXPECT_EQ(shown.nameFilters, QStringList{QStringLiteral("LvlTypes.txt (LvlTypes.txt)")});
    EXPECT_EQ(shown.initialName, LvlTypes);
    EXPECT_TRUE(shown.directory.isEmpty());
}

TEST_F(FileDialogTest, NextShowingStartsFromTheLastConfirmedName) {
    const QString chosen = path(LvlTypes);
    m_guard.setNextAnswer(chosen);
    m_guard.setNextAnswer(std::nullopt);
    EXPECT_TRUE(m_open.execute(nullptr));
    EXPECT_EQ(m_open.fileName(), chosen);
    EXPECT_FALSE(m_open.execute(nullptr));
    EXPECT_EQ(m_open.fileName(), chosen) << "a cancel keeps the name";
    ASSERT_EQ(m_guard.requests().size(), 2u);
    const FileDialogRequest& second = m_guard.requests()[1];
    EXPECT_EQ(second.directory, m_folder.path());
    EXPECT_EQ(second.initialName, LvlTypes);
}

TEST_F(FileDialogTest, AConfirmedNameIsHeldAsAFullPath) {
    m_guard.setNextAnswer(QStringLiteral("relative/LvlTypes.txt"));
    ASSERT_TRUE(m_open.execute(nullptr));
    EXPECT_EQ(m_open.fileName(), QDir::current().absoluteFilePath("relative/LvlTypes.txt"));
}

TEST_F(FileDialogTest, SaveDialogSaysSo) {
    FileDialog save(FileDialog::Kind::Save);
    save.setFileName(LvlTypes);
    m_guard.setNextAnswer(path(QStringLiteral("copy.txt")));
    EXPECT_TRUE(save.execute(nullptr));
    ASSERT_EQ(m_guard.requests().size(), 1u);
    EXPECT_TRUE(m_guard.requests().front().save);
    EXPECT_EQ(m_guard.requests().front().title, QStringLiteral("Save As"));
    EXPECT_EQ(m_open.fileName(), LvlTypes) << "each dialog keeps its own name";
}

// Each guard answers from its own queue: an inner one stands in for the outer one until it
// ends, its showings never take the outer one's answers, and a showing it cannot answer
// fails instead of waiting.
TEST(FileDialogTestGuards, AnswerFromTheirOwnQueueAndRecord) {
    FileDialog open(FileDialog::Kind::Open);
    const QString outerPath = QDir::current().absoluteFilePath(QStringLiteral("outer.txt"));
    {
        FileDialogTestGuard outer;
        outer.setNextAnswer(outerPath);
        {
            FileDialogTestGuard inner;
            inner.setNextAnswer(std::nullopt);
            EXPECT_FALSE(open.execute(nullptr));
            EXPECT_THROW(open.execute(nullptr), std::logic_error);
            EXPECT_EQ(inner.requests().size(), 1u);
        }
        EXPECT_TRUE(outer.requests().empty());
        EXPECT_TRUE(open.execute(nullptr));
        EXPECT_EQ(open.fileName(), outerPath);
        EXPECT_EQ(outer.requests().size(), 1u);
    }
    EXPECT_EQ(FileDialogTestGuard::active(), nullptr);
}

} // namespace
} // namespace quorvel::platform
