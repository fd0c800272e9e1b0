#include "tests/support/AccessibleEvents.h"

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace quorvel {

namespace {

// The toolkit takes a plain function; one recorder is live at a time.
std::vector<AccessibleEvents::Event>& recorded() {
    static std::vector<AccessibleEvents::Event> events;
    return events;
}

// As a screen reader does on coming up: the window system's side of the toolkit's
// accessibility starts or stops handing events on.
void setListening(bool listening) {
    if (QPlatformAccessibility* system =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        system->setActive(listening);
    }
}

void record(QAccessibleEvent* event) {
    AccessibleEvents::Event seen{event->type(), event->object(), QAccessible::NoRole, {}};
    if (QAccessibleInterface* about = event->accessibleInterface()) {
        seen.role = about->role();
        seen.name = about->text(QAccessible::Name);
        seen.description = about->text(QAccessible::Description);
        seen.id = QAccessible::uniqueId(about);
        if (QAccessibleTableCellInterface* cell = about->tableCellInterface()) {
            seen.column = cell->columnIndex();
            seen.row = cell->rowIndex();
        }
    }
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        seen.firstColumn = change->firstColumn();
        seen.lastColumn = change->lastColumn();
        seen.firstRow = change->firstRow();
        seen.lastRow = change->lastRow();
    }
    recorded().push_back(seen);
}

} // namespace

AccessibleEvents::AccessibleEvents() : m_previous(QAccessible::installUpdateHandler(record)) {
    recorded().clear();
    setListening(true);
}

AccessibleEvents::~AccessibleEvents() {
    setListening(false);
    QAccessible::installUpdateHandler(m_previous);
    recorded().clear();
}

const std::vector<AccessibleEvents::Event>& AccessibleEvents::events() const {
    return recorded();
}

void AccessibleEvents::clear() {
    recorded().clear();
}

std::vector<AccessibleEvents::Event> AccessibleEvents::of(QAccessible::Event type) const {
    std::vector<Event> found;
    for (const Event& event : recorded()) {
        if (event.type == type) {
            found.push_back(event);
        }
    }
    return found;
}

} // namespace quorvel
