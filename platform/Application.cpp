#include "platform/Application.h"

#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <exception>

namespace quorvel::platform {

namespace {

constexpr std::string_view unknownErrorText = "An unknown error ended the command";

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::setTitle(const QString& title) {
    m_title = title;
    setApplicationName(title);
}

void Application::setErrorTextRule(ErrorTextRule rule) {
    m_errorTextRule = std::move(rule);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(error.what());
    } catch (...) {
        showError(unknownErrorText);
    }
    return false;
}

void Application::showError(std::string_view message) {
    // Nothing may leave this handler: an exception thrown out of notify() ends the program.
    std::string text(message);
    if (m_errorTextRule) {
        try {
            text = m_errorTextRule(message);
        } catch (...) {
            // keep the message as it came
        }
    }
    MessageBoxRequest request;
    request.owner = activeWindow();
    request.caption = m_title;
    request.text = fromCodePage(text);
    request.icon = MessageBoxRequest::Icon::Error;
    MessageBox::show(request);
}

} // namespace quorvel::platform
