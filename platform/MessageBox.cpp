#include "platform/MessageBox.h"

#include <QMessageBox>

namespace quorvel::platform {

MessageBox::TestHandler& MessageBox::testHandler() {
    static TestHandler handler;
    return handler;
}

void MessageBox::setTestHandler(TestHandler handler) {
    testHandler() = std::move(handler);
}

void MessageBox::show(const MessageBoxRequest& request) {
    if (const TestHandler& handler = testHandler()) {
        handler(request);
        return;
    }
    const QMessageBox::Icon icon = request.icon == MessageBoxRequest::Icon::Error
                                       ? QMessageBox::Critical
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, request.caption, request.text, QMessageBox::Ok, request.owner.data());
    // The program's other windows take no input while a box is up, whoever owns it.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace quorvel::platform
