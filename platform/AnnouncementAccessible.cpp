#include "platform/AnnouncementAccessible.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace quorvel::platform {

namespace {

// Where a window keeps the id of its announcement's interface.
constexpr char AnnouncementProperty[] = "quorvelAnnouncement";

} // namespace

AnnouncementAccessible* AnnouncementAccessible::of(QWidget* window) {
    const QVariant known = window->property(AnnouncementProperty);
    if (known.isValid()) {
        if (auto* made = static_cast<AnnouncementAccessible*>(
                QAccessible::accessibleInterface(known.value<QAccessible::Id>()))) {
            return made;
        }
    }
    auto* made = new AnnouncementAccessible(window);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
    window->setProperty(AnnouncementProperty, QVariant::fromValue(id));
    // It has no object of its own that would take it along.
    QObject::connect(window, &QObject::destroyed,
                     [id] { QAccessible::deleteAccessibleInterface(id); });
    return made;
}

void AnnouncementAccessible::announce(QWidget* widget, const QString& text) {
    if (!QAccessible::isActive() || widget == nullptr || text.isEmpty()) {
        return;
    }
    AnnouncementAccessible* announcement = of(widget->window());
    announcement->m_text = text;
    // A screen reader may keep the name it read last time: it is told of the new one before
    // the notification shows, which is when it reads it.
    QAccessibleEvent named(announcement, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QWindow* AnnouncementAccessible::window() const {
    return m_window != nullptr ? m_window->windowHandle() : nullptr;
}

QAccessibleInterface* AnnouncementAccessible::parent() const {
    return m_window != nullptr ? QAccessible::queryAccessibleInterface(m_window.data()) : nullptr;
}

QString AnnouncementAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? m_text : QString();
}

QAccessible::State AnnouncementAccessible::state() const {
    QAccessible::State state;
    state.invalid = !isValid();
    state.readOnly = true;
    return state;
}

} // namespace quorvel::platform
