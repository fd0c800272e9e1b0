#include "platform/Application.h"

#include "platform/FilePath.h"
#include "platform/MessageBox.h"

#include <QFont>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quorvel::platform {

namespace {

constexpr std::string_view UnknownErrorText = "An unknown error ended the command";
constexpr std::string_view OutOfMemoryText = "There was not enough memory to finish the command";

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The windows name the fonts of the Windows desktop. Where they are missing, the
    // font system's own guess can be far off (a calligraphic script for Comic Sans MS),
    // so the closest free designs come first.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    // Tahoma, the Windows dialog font, has the width of "MS Sans Serif" where a Windows
    // without it (Wine's) has it; DejaVu Sans is wider and would clip button captions.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("DejaVu Sans")});
}

void Application::setTitle(const QString& title) {
    m_title = title;
    setApplicationName(title);
}

void Application::setErrorTextRule(ErrorTextRule rule) {
    m_errorTextRule = std::move(rule);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ++m_dispatchDepth;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        if (!m_pendingError) {
            m_pendingError = std::current_exception();
        }
    }
    --m_dispatchDepth;
    if (m_pendingError) {
        showException(std::exchange(m_pendingError, nullptr));
    }
    return handled;
}

void Application::runCommand(const std::function<void()>& command) {
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (application == nullptr) {
        command();
        return;
    }
    try {
        command();
    } catch (...) {
        if (application->m_dispatchDepth == 0) {
            application->showException(std::current_exception());
        } else if (!application->m_pendingError) {
            // The first error ends the command; what failed after it is a consequence.
            application->m_pendingError = std::current_exception();
        }
    }
}

void Application::showException(const std::exception_ptr& error) {
    // The program's own errors carry the user's message. What the standard library throws
    // (a system error, a logic error, a bad cast) speaks of its insides, in words such as
    // "std::bad_alloc" or "basic_string::_M_create": the user reads a sentence instead.
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        showError(OutOfMemoryText);
    } catch (const std::system_error&) {
        showError(UnknownErrorText);
    } catch (const std::runtime_error& e) {
        showError(e.what());
    } catch (...) {
        showError(UnknownErrorText);
    }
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
    request.text = fromMessageText(text);
    request.icon = MessageBoxRequest::Icon::Error;
    MessageBox::show(request);
}

} // namespace quorvel::platform
