#pragma once

#include <QAccessible>
#include <QString>
#include <vector>

class QObject;

namespace quorvel {

// What a screen reader would be told, recorded instead of sent: while one of these lives,
// every event the toolkit would hand to the system's screen reader lands here, with what
// its object said of itself at that moment. The toolkit's accessibility is on meanwhile,
// as when a screen reader listens.
class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event type;
        QObject* object;        // the widget the event names
        QAccessible::Role role; // of the object or cell the event is about
        QString name;
        QString description{};
        QAccessible::Id id = 0; // of the interface the event is about
        int column = -1;        // a table cell's place, else -1
        int row = -1;
        // For a table model change, the cells it covers.
        int firstColumn = -1;
        int lastColumn = -1;
        int firstRow = -1;
        int lastRow = -1;
    };

    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    const std::vector<Event>& events() const;
    void clear();
    // The events of type, in order.
    std::vector<Event> of(QAccessible::Event type) const;

private:
    QAccessible::UpdateHandler m_previous;
};

} // namespace quorvel
