#include "platform/grid/GridEditorAccessible.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridInplaceEditor.h"
#include "platform/grid/StringGrid.h"

#include <QFontMetrics>

namespace quorvel::platform {

namespace {

// The editor lies on the grid's viewport.
StringGrid* gridOf(const QWidget* editor) {
    const QWidget* viewport = editor->parentWidget();
    return viewport != nullptr ? qobject_cast<StringGrid*>(viewport->parentWidget()) : nullptr;
}

} // namespace

GridEditorAccessible::GridEditorAccessible(GridInplaceEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

GridInplaceEditor* GridEditorAccessible::editor() const {
    return static_cast<GridInplaceEditor*>(widget());
}

QAccessibleInterface* GridEditorAccessible::parent() const {
    StringGrid* grid = gridOf(editor());
    GridAccessible* table = grid != nullptr ? GridAccessible::of(grid) : nullptr;
    if (table == nullptr) {
        return QAccessibleWidget::parent();
    }
    // Closed, it belongs to no cell: what it still does is nothing a cell says.
    return grid->isEditorOpen() ? table->cell(grid->col(), grid->row()) : table;
}

QString GridEditorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return editor()->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State GridEditorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

void* GridEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

// Selection and cursor ------------------------------------------------------------------

void GridEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && editor()->hasSelectedText()) {
        *startOffset = editor()->selectionStart();
        *endOffset = editor()->selectionEnd();
    }
}

int GridEditorAccessible::selectionCount() const {
    return editor()->hasSelectedText() ? 1 : 0;
}

void GridEditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void GridEditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        editor()->deselect();
    }
}

void GridEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        editor()->setSelection(startOffset, endOffset - startOffset);
    }
}

int GridEditorAccessible::cursorPosition() const {
    return editor()->cursorPosition();
}

void GridEditorAccessible::setCursorPosition(int position) {
    editor()->setCursorPosition(position);
}

// Text and its place ---------------------------------------------------------------------

QString GridEditorAccessible::text(int startOffset, int endOffset) const {
    return editor()->text().mid(startOffset, endOffset - startOffset);
}

int GridEditorAccessible::characterCount() const {
    return static_cast<int>(editor()->text().size());
}

// The line edit lays its text out on one line in its own font, scrolled so that the
// cursor shows: a character stands as far from the cursor as the text between them is wide.
QRect GridEditorAccessible::characterRect(int offset) const {
    const QString text = editor()->text();
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(editor()->font());
    const QRect cursor = editor()->cursorRect();
    const int x = cursor.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(editor()->cursorPosition()));
    const QRect character(x, cursor.top(), metrics.horizontalAdvance(text.mid(offset, 1)),
                          cursor.height());
    return QRect(editor()->mapToGlobal(character.topLeft()), character.size());
}

int GridEditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = editor()->mapFromGlobal(point);
    if (!editor()->rect().contains(local)) {
        return -1;
    }
    return editor()->cursorPositionAt(local);
}

void GridEditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The line edit scrolls to its cursor.
    editor()->setCursorPosition(endIndex);
    editor()->setCursorPosition(startIndex);
}

// One font and colour throughout.
QString GridEditorAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Edits ----------------------------------------------------------------------------------

void GridEditorAccessible::deleteText(int startOffset, int endOffset) {
    editor()->setSelection(startOffset, endOffset - startOffset);
    editor()->del();
}

void GridEditorAccessible::insertText(int offset, const QString& text) {
    editor()->setCursorPosition(offset);
    editor()->insert(text);
}

void GridEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    editor()->setSelection(startOffset, endOffset - startOffset);
    editor()->insert(text);
}

} // namespace quorvel::platform
