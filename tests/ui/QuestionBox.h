#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quorvel::test {

// What a question box showed before it was answered; asked false when none came up.
struct Question {
    bool asked = false;
    QString caption;
    QString text;
};

// Runs start (a command that may ask a question in a modal box, as Save does) and answers
// the box with a click on its button answer once it is up, as a person would. Assert on
// what it gives after it returns.
inline Question answerQuestion(QMessageBox::StandardButton answer,
                               const std::function<void()>& start) {
    Question seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll.stop();
        seen = {true, box->windowTitle(), box->text()};
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    poll.start();
    start();
    return seen;
}

} // namespace quorvel::test
