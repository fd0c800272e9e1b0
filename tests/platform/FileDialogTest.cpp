#include "platform/FileDialog.h"

#include "tests/support/FileDialogTestGuard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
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

// The real dialog, answered from inside its own modal loop: what it shows and that it
// asks nothing more when the user confirms.
struct RealDialogSeen {
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = true;
    QStringList nameFilters;
    QStringList selected;
    bool askedMore = false;
};

QFileDialog* shownFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

RealDialogSeen confirmRealDialog(FileDialog& dialog, bool& confirmed) {
    RealDialogSeen seen;
    QTimer::singleShot(0, [&seen] {
        QFileDialog* shown = shownFileDialog();
        if (shown == nullptr) {
            ADD_FAILURE() << "no file dialog on screen";
            return;
        }
        seen.fileMode = shown->fileMode();
        seen.acceptMode = shown->acceptMode();
        seen.confirmsOverwrite = !shown->testOption(QFileDialog::DontConfirmOverwrite);
        seen.nameFilters = shown->nameFilters();
        seen.selected = shown->selectedFiles();
        // A question after the confirmation opens a second modal box: note it, then close
        // it and the dialog, so the test reports instead of hanging.
        QTimer::singleShot(0, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen.askedMore = true;
                box->done(QMessageBox::No);
                QTimer::singleShot(0, [] {
                    if (QFileDialog* still = shownFileDialog()) {
                        still->reject();
                    }
                });
            }
        });
        static_cast<QDialog*>(shown)->accept(); // QFileDialog hides accept()
    });
    confirmed = dialog.execute(nullptr);
    return seen;
}

TEST(FileDialogReal, OpenAcceptsANameThatNamesNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialog open(FileDialog::Kind::Open);
    open.setFilter(QStringLiteral("LvlTypes.txt|LvlTypes.txt"));
    open.setFileName(folder.filePath(LvlTypes));
    bool confirmed = false;
    const RealDialogSeen seen = confirmRealDialog(open, confirmed);
    EXPECT_EQ(seen.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen.nameFilters, QStringList{QStringLiteral("LvlTypes.txt (LvlTypes.txt)")});
    EXPECT_EQ(seen.selected, QStringList{folder.filePath(LvlTypes)});
    EXPECT_FALSE(seen.askedMore);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(open.fileName(), folder.filePath(LvlTypes));
}

TEST(FileDialogReal, SaveReplacesAFileWithoutAQuestion) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(folder.filePath(LvlTypes));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    FileDialog save(FileDialog::Kind::Save);
    save.setFileName(existing.fileName());
    bool confirmed = false;
    const RealDialogSeen seen = confirmRealDialog(save, confirmed);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_FALSE(seen.askedMore);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(save.fileName(), existing.fileName());
}

} // namespace
} // namespace quorvel::platform
