#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QString>

class QWidget;

namespace quorvel::platform {

// What a window says to a screen reader without moving the focus: a notification that
// shows with a text, as a status message would, and is read at once wherever the focus
// is. Each window has one, made the first time it speaks, which names the last text it
// was given; it belongs to the window and goes with it.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    // Says text for the window that widget is on; nothing while no screen reader listens.
    static void announce(QWidget* widget, const QString& text);

    // QAccessibleInterface
    bool isValid() const override { return m_window != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    explicit AnnouncementAccessible(QWidget* window) : m_window(window) {}
    static AnnouncementAccessible* of(QWidget* window);

    QPointer<QWidget> m_window;
    QString m_text;
};

} // namespace quorvel::platform
