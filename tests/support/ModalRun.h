#pragma once

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quorvel::test {

// Runs start (which opens a modal dialog, e.g. exec() or a menu action) and calls
// whileModal once the dialog's loop runs and the dialog is the active window. If whileModal leaves
// the dialog open, it is closed afterwards, so no test waits on the loop; assert on what whileModal
// captured after this returns.
inline void runWhileModal(QDialog& dialog, const std::function<void()>& start,
                          const std::function<void()>& whileModal) {
    QTimer::singleShot(0, &dialog, [&dialog, &whileModal] {
        // Window activation arrives as an event of its own; keys go to the active window.
        (void)QTest::qWaitForWindowActive(&dialog);
        whileModal();
        if (dialog.isVisible()) {
            dialog.done(QDialog::Rejected);
        }
    });
    start();
}

// exec() of dialog with whileModal run inside its loop; returns exec()'s result.
inline int runModal(QDialog& dialog, const std::function<void()>& whileModal) {
    int result = -1;
    runWhileModal(
        dialog, [&] { result = dialog.exec(); }, whileModal);
    return result;
}

} // namespace quorvel::test
