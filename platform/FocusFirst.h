#pragma once

#include <QObject>

class QWidget;

namespace quorvel::platform {

// A line edit that takes the keyboard focus by Tab selects its text, and so tells screen
// readers of its selection and cursor before the toolkit tells them of the focus. A
// screen reader that follows the cursor (Orca) then moves to the box without reading it.
// Watched by this filter, a widget takes the focus once the toolkit has told of it: the
// focus-in event reaches it a moment later. Only while a screen reader listens; otherwise
// the filter lets every event through as it comes.
class FocusFirst : public QObject {
    Q_OBJECT

public:
    // The filter lives as long as the widget.
    static void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    bool m_delivering = false; // the held focus-in event is on its way to the widget
};

} // namespace quorvel::platform
