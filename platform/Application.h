#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::platform {

// The application object. Its title names the program and captions the error box.
// An exception that escapes an event handler ends that command there and is shown in
// the standard error box once the event has been dispatched; the program then goes on.
// This is the one place that catches. The box shows the message of the program's own
// errors (std::runtime_error and what derives from it); out of memory and whatever else
// is thrown show a plain sentence, never the library's own text.
class Application : public QApplication {
    Q_OBJECT

public:
    // How an exception's message becomes the text of the error box.
    using ErrorTextRule = std::function<std::string(std::string_view)>;

    Application(int& argc, char** argv);

    // Names the program for the desktop without touching window captions (a display
    // name would make the toolkit append it to every caption).
    void setTitle(const QString& title);
    QString title() const { return m_title; }

    void setErrorTextRule(ErrorTextRule rule);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs a command that a signal calls (a button's click, a menu item). The toolkit's
    // signal code is built without exception clean-up, so nothing may unwind through
    // it: the command's exception is held here and shown when the event that led to the
    // command has been dispatched, or at once when no event is being dispatched.
    static void runCommand(const std::function<void()>& command);

private:
    void showException(const std::exception_ptr& error);
    void showError(std::string_view message);

    QString m_title;
    ErrorTextRule m_errorTextRule;
    std::exception_ptr m_pendingError;
    int m_dispatchDepth = 0;
};

} // namespace quorvel::platform
