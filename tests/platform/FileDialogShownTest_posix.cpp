// The toolkit's dialog, which Linux shows: answered from inside its own modal loop.
#include "platform/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

const QString LvlTypes = QStringLiteral("LvlTypes.txt");

// What the real dialog shows and that it asks nothing more when the user confirms.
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
