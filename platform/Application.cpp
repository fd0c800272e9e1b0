#include "platform/Application.h"

#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <QFont>
#include <exception>

namespace quorvel::platform {

namespace {

constexpr std::string_view unknownErrorText = "An unknown error ended the command";

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The windows name the fonts of the Windows desktop. Where they are missing, the
    // font system's own guess can be far off (a calligraphic script for Comic Sans MS),
    // so the closest free designs come first.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans")});
}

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
