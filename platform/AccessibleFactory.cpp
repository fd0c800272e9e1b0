#include "platform/AccessibleFactory.h"

#include "platform/JpegPicture.h"
#include "platform/LineEditAccessible.h"
#include "platform/MenuItemAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>

namespace quorvel::platform {

namespace {

// Asked with each class name of an object, the most derived first.
QAccessibleInterface* platformInterface(const QString& className, QObject* object) {
    if (className == QLatin1StringView(JpegPicture::staticMetaObject.className())) {
        // Its name, which says what it shows, is the widget's accessible name.
        return new QAccessibleWidget(static_cast<JpegPicture*>(object), QAccessible::Graphic);
    }
    // Every line edit, the dialogs' too, reads its whole text.
    if (className == QLatin1StringView(QLineEdit::staticMetaObject.className())) {
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    }
    // Menu items give their keys in the accessibility bus's form; an action in no menu is
    // the toolkit's.
    if (className == QLatin1StringView(QAction::staticMetaObject.className())) {
        return MenuItemAccessible::create(static_cast<QAction*>(object));
    }
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    QAccessible::installFactory(platformInterface);
}

} // namespace quorvel::platform
