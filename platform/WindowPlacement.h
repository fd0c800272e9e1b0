#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace quorvel::platform {

// Puts a window at its stored place where the whole window fits on the screen that holds
// that place, otherwise moves it onto that screen; its size stays. Until the window
// manager has framed the window its frame is not known, so an estimate stands in; by
// the window's first exposure the real frame is known, and the place is set once more.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    // estimatedFrame: the frame the stored outer size counts.
    WindowPlacement(QWidget* window, QPoint storedPlace, QMargins estimatedFrame);

    // Moves the window with the frame known now.
    void place();

    // Where a window whose frame (caption and borders included) is frame goes on a screen
    // whose free area is area: where it stands when it fits there whole; otherwise moved,
    // never resized, the least that brings it onto the area, and where it is larger than
    // the area, to the area's top left so its caption and menu stay in reach.
    static QPoint placeOnScreen(QRect frame, QRect area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPoint m_storedPlace;
    QMargins m_estimatedFrame;
};

} // namespace quorvel::platform
