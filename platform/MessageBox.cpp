#include "platform/MessageBox.h"

#include "platform/DialogAnswerer.h"

#include <QMessageBox>

namespace quorvel::platform {

namespace {

// Shows the box with buttons until it is answered; where a default is given, it is also
// what Esc answers.
QMessageBox::StandardButton showBox(const MessageBoxRequest& request,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton fallback) {
    const QMessageBox::Icon icon = request.icon == MessageBoxRequest::Icon::Error
                                       ? QMessageBox::Critical
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, request.caption, request.text, QMessageBox::NoButton,
                    request.owner.data());
    // A system message box shows plain buttons; some styles would decorate them with icons.
    // The sheet goes before the buttons.
    box.setStyleSheet(
        QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"));
    box.setStandardButtons(buttons);
    if (fallback != QMessageBox::NoButton) {
        box.setDefaultButton(fallback);
        box.setEscapeButton(fallback);
    }
    // The program's other windows take no input while a box is up, whoever owns it.
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void MessageBox::show(const MessageBoxRequest& request) {
    if (DialogAnswerer* answerer = DialogAnswerer::current()) {
        answerer->answerMessageBox(request);
        return;
    }
    showBox(request, QMessageBox::Ok, QMessageBox::NoButton);
}

bool MessageBox::ask(const MessageBoxRequest& request) {
    if (DialogAnswerer* answerer = DialogAnswerer::current()) {
        return answerer->answerQuestion(request);
    }
    return showBox(request, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace quorvel::platform
