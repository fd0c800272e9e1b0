#include "platform/grid/GridAccessibleFactory.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridEditorAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

#include <QAccessible>

namespace quorvel::platform {

namespace {

// Asked with each class name of an object, the most derived first: the editor is found by
// its own name before the line edit it is.
QAccessibleInterface* gridInterface(const QString& className, QObject* object) {
    if (className == QLatin1StringView(StringGrid::staticMetaObject.className())) {
        return new GridAccessible(static_cast<StringGrid*>(object));
    }
    if (className == QLatin1StringView(GridInplaceEditor::staticMetaObject.className())) {
        return new GridEditorAccessible(static_cast<GridInplaceEditor*>(object));
    }
    return nullptr;
}

} // namespace

void installGridAccessibleFactory() {
    QAccessible::installFactory(gridInterface);
}

} // namespace quorvel::platform
