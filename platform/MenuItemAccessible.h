#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

namespace quorvel::platform {

// A menu item, or a menu of the menu bar, as a screen reader sees it: the toolkit's own
// item in all it says, but for its keys, which it gives as the desktop accessibility bus
// has them: "mnemonic;full-path;accelerator", each in the GTK accelerator syntax, such as
// "c;<Alt>e:c;<Control><Alt>c" for Edit > Calc Quorvel (Ctrl+Alt+C). A screen reader
// reads the accelerator as it arrows through the menu, and the path on Where Am I. The
// accelerator text that UI Automation reads stays the one the menu shows.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The interface of an action that a menu or menu bar holds, else nullptr.
    static MenuItemAccessible* create(QAction* action);

    // QAccessibleInterface
    bool isValid() const override { return m_action != nullptr && m_owner != nullptr; }
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    MenuItemAccessible(QWidget* owner, QAction* action) : m_owner(owner), m_action(action) {}

    QPointer<QWidget> m_owner; // the menu or menu bar that shows the item
    QPointer<QAction> m_action;
};

} // namespace quorvel::platform
