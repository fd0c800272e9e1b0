#include "tests/support/UserInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace quorvel {

namespace {

// The text a key types, as a keyboard without a layout of its own gives it.
QString textOf(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const char letter = static_cast<char>((shift ? 'A' : 'a') + (key - Qt::Key_A));
        return QString(QChar::fromLatin1(letter));
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return QString(QChar::fromLatin1(static_cast<char>(key)));
    }
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QString(QChar(27));
    default:
        return {};
    }
}

Qt::Key keyOf(char character) {
    if (character >= 'a' && character <= 'z') {
        return static_cast<Qt::Key>(Qt::Key_A + (character - 'a'));
    }
    switch (character) {
    case '\r':
    case '\n':
        return Qt::Key_Return;
    case '\t':
        return Qt::Key_Tab;
    case '\b':
        return Qt::Key_Backspace;
    default:
        return static_cast<Qt::Key>(static_cast<unsigned char>(character));
    }
}

QWidget* keyTarget(QWidget* widget) {
    if (widget != nullptr) {
        return widget;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                  : QApplication::activeWindow();
}

// A key event sent, not posted, to a widget: the application object offers it to the
// shortcuts first, as it does with every key that does not come from the window system.
void sendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// Presses the modifiers, then the key, and lets go in the opposite order, like fingers.
void clickKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QPointer<QWidget> target(widget);
    struct Modifier {
        Qt::KeyboardModifier modifier;
        Qt::Key key;
    };
    static constexpr Modifier Order[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                         {Qt::ControlModifier, Qt::Key_Control},
                                         {Qt::AltModifier, Qt::Key_Alt},
                                         {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers held;
    for (const Modifier& m : Order) {
        if ((modifiers & m.modifier) && target) {
            sendKey(target, QEvent::KeyPress, m.key, held, {});
            held |= m.modifier;
        }
    }
    if (target) {
        sendKey(target, QEvent::KeyPress, key, modifiers, text);
    }
    if (target) {
        sendKey(target, QEvent::KeyRelease, key, modifiers, text);
    }
    for (auto m = std::rbegin(Order); m != std::rend(Order); ++m) {
        if ((modifiers & m->modifier) && target) {
            held &= ~m->modifier;
            sendKey(target, QEvent::KeyRelease, m->key, held | m->modifier, {});
        }
    }
}

// Window-system events carry time stamps; a click follows the one before it by more
// than the double-click time, so two clicks are never taken for a double click.
ulong& clock() {
    static ulong timestamp = 1;
    return timestamp;
}

ulong tick() {
    return ++clock();
}

void afterClick() {
    clock() += static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
}

Qt::MouseButtons& buttonsDown() {
    static Qt::MouseButtons buttons;
    return buttons;
}

void sendMouse(QWindow* window, QPoint local, QEvent::Type type, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers) {
    if (type == QEvent::MouseButtonPress) {
        buttonsDown() |= button;
    } else if (type == QEvent::MouseButtonRelease) {
        buttonsDown() &= ~button;
    }
    const QPointF global = window->mapToGlobal(QPointF(local));
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, tick(), QPointF(local), global, buttonsDown(), button, type, modifiers);
    QCoreApplication::processEvents();
}

// The top-level window that shows widget and the point in it.
QWindow* windowOf(QWidget* widget, QPoint& point) {
    if (point.isNull()) {
        point = widget->rect().center();
    }
    QWidget* top = widget->window();
    point = widget->mapTo(top, point);
    return top->windowHandle();
}

} // namespace

void UserInput::keyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = keyTarget(widget);
    if (target != nullptr) {
        clickKey(target, key, modifiers, textOf(key, modifiers));
    }
}

void UserInput::keyClick(QWidget* widget, char character, Qt::KeyboardModifiers modifiers) {
    QWidget* target = keyTarget(widget);
    if (target != nullptr) {
        clickKey(target, keyOf(character), modifiers, QString(QChar::fromLatin1(character)));
    }
}

void UserInput::keyClicks(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QWidget* target = keyTarget(widget);
        if (target == nullptr) {
            return;
        }
        clickKey(target, keyOf(c.toLatin1()), {}, QString(c));
    }
}

void UserInput::keyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QString text = textOf(key, modifiers);
    // A shortcut takes the key before the focus widget sees it, as on a real keyboard.
    if (!QWindowSystemInterface::handleShortcutEvent(window, tick(), key, modifiers, 0, 0, 0,
                                                     text)) {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, tick(), QEvent::KeyPress, key, modifiers, text);
    }
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, tick(), QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::processEvents();
}

void UserInput::mouseClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           QPoint point) {
    QWindow* window = windowOf(widget, point);
    sendMouse(window, point, QEvent::MouseButtonPress, button, modifiers);
    sendMouse(window, point, QEvent::MouseButtonRelease, button, modifiers);
    afterClick();
}

void UserInput::mousePress(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           QPoint point) {
    QWindow* window = windowOf(widget, point);
    sendMouse(window, point, QEvent::MouseButtonPress, button, modifiers);
}

void UserInput::mouseRelease(QWidget* widget, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers, QPoint point) {
    QWindow* window = windowOf(widget, point);
    sendMouse(window, point, QEvent::MouseButtonRelease, button, modifiers);
    afterClick();
}

void UserInput::mouseMove(QWidget* widget, QPoint point) {
    QWindow* window = windowOf(widget, point);
    sendMouse(window, point, QEvent::MouseMove, Qt::NoButton, QGuiApplication::keyboardModifiers());
}

void UserInput::mouseClick(QWindow* window, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           QPoint point) {
    if (point.isNull()) {
        point = QPoint(window->width() / 2, window->height() / 2);
    }
    sendMouse(window, point, QEvent::MouseButtonPress, button, modifiers);
    sendMouse(window, point, QEvent::MouseButtonRelease, button, modifiers);
    afterClick();
}

bool UserInput::waitFor(const std::function<bool()>& predicate, int timeoutMs) {
    // An event loop run while the predicate already holds could undo it.
    if (predicate()) {
        return true;
    }
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    do {
        // The headless platform on Windows queues activation and exposure without waking
        // the event loop for them.
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (predicate()) {
            return true;
        }
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return predicate();
}

bool UserInput::waitForWindowActive(QWidget* widget, int timeoutMs) {
    QWindow* window = widget->window()->windowHandle();
    return window != nullptr && waitFor([window] { return window->isActive(); }, timeoutMs);
}

bool UserInput::waitForWindowExposed(QWidget* widget, int timeoutMs) {
    QWindow* window = widget->window()->windowHandle();
    return window != nullptr && waitFor([window] { return window->isExposed(); }, timeoutMs);
}

} // namespace quorvel
