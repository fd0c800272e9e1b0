#include "platform/AccessibleFactory.h"

#include "platform/JpegPicture.h"
#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridEditorAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorvel::platform {

namespace {

// Asked with each class name of an object, the most derived first.
QAccessibleInterface* platformInterface(const QString& className, QObject* object) {
    if (className == QLatin1StringView(StringGrid::staticMetaObject.className())) {
        return new GridAccessible(static_cast<StringGrid*>(object));
    }
    if (className == QLatin1StringView(GridInplaceEditor::staticMetaObject.className())) {
        return new GridEditorAccessible(static_cast<GridInplaceEditor*>(object));
    }
    if (className == QLatin1StringView(JpegPicture::staticMetaObject.className())) {
        // Its name, which says what it shows, is the widget's accessible name.
        return new QAccessibleWidget(static_cast<JpegPicture*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    QAccessible::installFactory(platformInterface);
}

} // namespace quorvel::platform
