#include "platform/FocusFirst.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace quorvel::platform {

void FocusFirst::watch(QWidget* widget) {
    widget->installEventFilter(new FocusFirst(widget));
}

bool FocusFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || m_delivering || !QAccessible::isActive()) {
        return false;
    }
    // The toolkit tells of the focus when this event has been delivered; the widget gets
    // it after that, unless the focus has moved on by then.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    QMetaObject::invokeMethod(
        this,
        [this, widget = QPointer<QWidget>(static_cast<QWidget*>(watched)), reason] {
            if (widget == nullptr || !widget->hasFocus()) {
                return;
            }
            QFocusEvent focusIn(QEvent::FocusIn, reason);
            m_delivering = true;
            QCoreApplication::sendEvent(widget, &focusIn);
            m_delivering = false;
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace quorvel::platform
