#include "platform/grid/GridEditorAccessible.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

namespace quorvel::platform {

namespace {

// The editor lies on the grid's viewport.
StringGrid* gridOf(const QWidget* editor) {
    const QWidget* viewport = editor->parentWidget();
    return viewport != nullptr ? qobject_cast<StringGrid*>(viewport->parentWidget()) : nullptr;
}

} // namespace

GridEditorAccessible::GridEditorAccessible(GridInplaceEditor* editor)
    : LineEditAccessible(editor) {}

QAccessibleInterface* GridEditorAccessible::parent() const {
    StringGrid* grid = gridOf(lineEdit());
    GridAccessible* table = grid != nullptr ? GridAccessible::of(grid) : nullptr;
    if (table == nullptr) {
        return LineEditAccessible::parent();
    }
    // Closed, it belongs to no cell: what it still does is nothing a cell says.
    return grid->isEditorOpen() ? table->cell(grid->col(), grid->row()) : table;
}

} // namespace quorvel::platform
