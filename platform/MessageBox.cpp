#include "platform/MessageBox.h"

#include "platform/DialogAnswerer.h"

#include <QMessageBox>

namespace quorvel::platform {

void MessageBox::show(const MessageBoxRequest& request) {
    if (DialogAnswerer* answerer = DialogAnswerer::current()) {
        answerer->answerMessageBox(request);
        return;
    }
    const QMessageBox::Icon icon = request.icon == MessageBoxRequest::Icon::Error
                                       ? QMessageBox::Critical
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, request.caption, request.text, QMessageBox::NoButton,
                    request.owner.data());
    // A system message box shows a plain OK; some styles would decorate it with an icon.
    box.setStyleSheet(
        QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"));
    box.setStandardButtons(QMessageBox::Ok);
    // The program's other windows take no input while a box is up, whoever owns it.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool MessageBox::ask(const MessageBoxRequest& request) {
    if (DialogAnswerer* answerer = DialogAnswerer::current()) {
        return answerer->answerQuestion(request);
    }
    QMessageBox box(request.icon == MessageBoxRequest::Icon::Error ? QMessageBox::Critical
                                                                   : QMessageBox::NoIcon,
                    request.caption, request.text, QMessageBox::NoButton, request.owner.data());
    // Plain buttons, as a system message box has them: the sheet before the buttons.
    box.setStyleSheet(
        QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quorvel::platform
