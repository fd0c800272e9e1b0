#pragma once

#include <QDeadlineTimer>
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QWidget;
class QWindow;

namespace quorvel {

// Keys, clicks and waits for the window tests, the same on every system the window is
// built for (the toolkit's own test library is not part of every Qt build).
//
// Keys sent to a widget reach it directly, shortcuts first, as if it held the focus;
// keys sent to a window go through the window system's path to its focus widget. Mouse
// events always travel the window system's path: they land on the widget under the
// point, give focus as a click does, and are refused while a modal dialog blocks the
// window.
class UserInput {
public:
    // A widget of nullptr means the widget that holds the keyboard focus.
    static void keyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    static void keyClick(QWidget* widget, char character, Qt::KeyboardModifiers modifiers = {});
    static void keyClicks(QWidget* widget, const QString& text);
    static void keyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    // A null point means the centre of the widget or window.
    static void mouseClick(QWidget* widget, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers = {}, QPoint point = {});
    static void mousePress(QWidget* widget, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers = {}, QPoint point = {});
    static void mouseRelease(QWidget* widget, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers = {}, QPoint point = {});
    static void mouseMove(QWidget* widget, QPoint point = {});
    static void mouseClick(QWindow* window, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers = {}, QPoint point = {});

    // Runs the event loop until predicate holds or the time is up; says whether it holds.
    static bool waitFor(const std::function<bool()>& predicate, int timeoutMs = 5000);
    static bool waitForWindowActive(QWidget* widget, int timeoutMs = 5000);
    static bool waitForWindowExposed(QWidget* widget, int timeoutMs = 5000);
};

} // namespace quorvel
