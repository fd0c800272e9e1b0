#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace quorvel::platform {

namespace {

// The start of a span of length size that stands at start, moved the least that brings it
// into [low, high]; to low when it is longer than that.
int fitSpan(int start, int size, int low, int high) {
    return std::max(low, std::min(start, high - size + 1));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, QPoint storedPlace, QMargins estimatedFrame)
    : m_window(window), m_storedPlace(storedPlace), m_estimatedFrame(estimatedFrame) {
    window->installEventFilter(this);
}

QPoint WindowPlacement::placeOnScreen(QRect frame, QRect area) {
    return {fitSpan(frame.x(), frame.width(), area.left(), area.right()),
            fitSpan(frame.y(), frame.height(), area.top(), area.bottom())};
}

void WindowPlacement::place() {
    QWindow* handle = m_window->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull()) {
        frame = m_estimatedFrame;
    }
    const QScreen* screen = QGuiApplication::screenAt(m_storedPlace);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect outer(m_storedPlace, m_window->size().grownBy(frame));
    m_window->move(screen ? placeOnScreen(outer, screen->availableGeometry()) : m_storedPlace);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Show) {
        // The first showing has made the window's handle.
        m_window->removeEventFilter(this);
        m_window->windowHandle()->installEventFilter(this);
    } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
               m_window->windowHandle()->isExposed()) {
        // By the first exposure the window manager has framed the window: its real frame
        // replaces the estimate once.
        m_window->windowHandle()->removeEventFilter(this);
        place();
    }
    return false;
}

} // namespace quorvel::platform
