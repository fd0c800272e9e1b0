#include "platform/MenuItemAccessible.h"

#include "platform/AccessKeys.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

namespace quorvel::platform {

namespace {

// The menu or menu bar that holds action, or nullptr.
QWidget* menuOwnerOf(const QAction* action) {
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if ((qobject_cast<QMenu*>(widget) != nullptr ||
             qobject_cast<QMenuBar*>(widget) != nullptr) &&
            widget->actions().contains(action)) {
            return widget;
        }
    }
    return nullptr;
}

// A key as GTK names it: letters in lower case, digits and function keys as they are, the
// others a menu may take by their names; empty for any other.
QString gtkKeyName(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return QChar(u'a' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return QChar(u'0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    }
    struct Named {
        Qt::Key key;
        const char* name;
    };
    static constexpr Named Names[] = {
        {Qt::Key_Space, "space"},   {Qt::Key_Return, "Return"},  {Qt::Key_Enter, "KP_Enter"},
        {Qt::Key_Escape, "Escape"}, {Qt::Key_Tab, "Tab"},        {Qt::Key_Backspace, "BackSpace"},
        {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"},  {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},       {Qt::Key_PageUp, "Page_Up"}, {Qt::Key_PageDown, "Page_Down"},
        {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},    {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},     {Qt::Key_Plus, "plus"},      {Qt::Key_Minus, "minus"},
        {Qt::Key_Comma, "comma"},   {Qt::Key_Period, "period"},  {Qt::Key_Slash, "slash"},
    };
    for (const Named& named : Names) {
        if (named.key == key) {
            return QString::fromLatin1(named.name);
        }
    }
    return {};
}

// A shortcut in GTK's accelerator syntax: "<Control><Alt>c" for Ctrl+Alt+C.
QString gtkAccelerator(const QKeySequence& shortCut) {
    if (shortCut.isEmpty()) {
        return {};
    }
    const QKeyCombination chord = shortCut[0];
    const QString key = gtkKeyName(chord.key());
    if (key.isEmpty()) {
        return {};
    }
    const Qt::KeyboardModifiers held = chord.keyboardModifiers();
    QString accelerator;
    if (held & Qt::ShiftModifier) {
        accelerator += QStringLiteral("<Shift>");
    }
    if (held & Qt::ControlModifier) {
        accelerator += QStringLiteral("<Control>");
    }
    if (held & Qt::AltModifier) {
        accelerator += QStringLiteral("<Alt>");
    }
    if (held & Qt::MetaModifier) {
        accelerator += QStringLiteral("<Super>");
    }
    return accelerator + key;
}

// The key that chooses the item while its menu shows: its access key, with Alt on the bar.
QString mnemonicOf(const QAction& action, const QWidget& owner) {
    const std::optional<QChar> key = accessKeyOf(action.text());
    if (!key) {
        return {};
    }
    const QString name = key->toLower();
    return qobject_cast<const QMenuBar*>(&owner) != nullptr ? QStringLiteral("<Alt>") + name : name;
}

// The keys that reach the item from the menu bar (or the popup menu it is in): each
// level's mnemonic, ':' between them; empty where a level has none.
QString pathOf(const QAction& action, const QWidget& owner) {
    QStringList keys;
    const QAction* item = &action;
    const QWidget* level = &owner;
    while (item != nullptr && level != nullptr) {
        const QString key = mnemonicOf(*item, *level);
        if (key.isEmpty()) {
            return {};
        }
        keys.prepend(key);
        const auto* menu = qobject_cast<const QMenu*>(level);
        item = menu != nullptr ? menu->menuAction() : nullptr;
        level = item != nullptr ? menuOwnerOf(item) : nullptr;
    }
    return keys.join(u':');
}

} // namespace

MenuItemAccessible* MenuItemAccessible::create(QAction* action) {
    QWidget* owner = menuOwnerOf(action);
    return owner != nullptr ? new MenuItemAccessible(owner, action) : nullptr;
}

QObject* MenuItemAccessible::object() const {
    return m_action;
}

QWindow* MenuItemAccessible::window() const {
    if (m_owner == nullptr) {
        return nullptr;
    }
    // A menu is a window of its own; the bar lies on the main window.
    QWidget* shown = m_owner->isWindow() ? m_owner.data() : m_owner->window();
    return shown->windowHandle();
}

// The submenu, when the item opens one ---------------------------------------------------

int MenuItemAccessible::childCount() const {
    return isValid() && m_action->menu() != nullptr ? 1 : 0;
}

QAccessibleInterface* MenuItemAccessible::child(int index) const {
    return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(m_action->menu())
                                           : nullptr;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child == this->child(0) ? 0 : -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int x, int y) const {
    QAccessibleInterface* menu = child(0);
    return menu != nullptr && menu->rect().contains(x, y) ? menu : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return m_owner != nullptr ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

// What it says and where it is ----------------------------------------------------------

QString MenuItemAccessible::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
        return shownText(m_action->text());
    case QAccessible::Accelerator: {
        const QKeySequence shortCut = m_action->shortcut();
        return (shortCut.isEmpty() ? QKeySequence::mnemonic(m_action->text()) : shortCut)
            .toString(QKeySequence::NativeText);
    }
    default:
        return {};
    }
}

QRect MenuItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    QRect place;
    if (const auto* bar = qobject_cast<const QMenuBar*>(m_owner.data())) {
        place = bar->actionGeometry(m_action);
    } else if (const auto* menu = qobject_cast<const QMenu*>(m_owner.data())) {
        place = menu->actionGeometry(m_action);
    }
    return place.translated(m_owner->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuItemAccessible::role() const {
    return isValid() && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_owner->isVisible() || !m_action->isVisible();
    if (const auto* bar = qobject_cast<const QMenuBar*>(m_owner.data())) {
        state.focused = bar->activeAction() == m_action;
    } else if (const auto* menu = qobject_cast<const QMenu*>(m_owner.data())) {
        state.focused = menu->activeAction() == m_action;
    }
    state.hotTracked =
        m_owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, m_owner) != 0;
    state.disabled = m_action->isSeparator() || !m_action->isEnabled();
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

// Action --------------------------------------------------------------------------------

QStringList MenuItemAccessible::actionNames() const {
    if (!isValid() || m_action->isSeparator()) {
        return {};
    }
    return {m_action->menu() != nullptr ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& actionName) {
    if (!isValid() || !m_action->isEnabled() || !actionNames().contains(actionName)) {
        return;
    }
    if (actionName == pressAction()) {
        m_action->trigger();
        return;
    }
    if (m_action->menu()->isVisible()) {
        m_action->menu()->hide();
    } else if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data())) {
        bar->setActiveAction(m_action);
    } else if (auto* menu = qobject_cast<QMenu*>(m_owner.data())) {
        menu->setActiveAction(m_action);
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& actionName) const {
    if (!actionNames().contains(actionName)) {
        return {};
    }
    const QString mnemonic = mnemonicOf(*m_action, *m_owner);
    const QString path = pathOf(*m_action, *m_owner);
    const QString accelerator = gtkAccelerator(m_action->shortcut());
    if (mnemonic.isEmpty() && path.isEmpty() && accelerator.isEmpty()) {
        return {};
    }
    // One string, so that both the bus's key binding and its list of actions carry all three.
    return {mnemonic + u';' + path + u';' + accelerator};
}

} // namespace quorvel::platform
