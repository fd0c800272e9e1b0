#include "platform/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace quorvel::platform {

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::shownText() const {
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text()
                                                       : lineEdit()->displayText();
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return shownText();
    }
    QString text = QAccessibleWidget::text(t);
    // With nothing typed yet, the grey hint says what the box is for.
    if (text.isEmpty() && t == QAccessible::Description) {
        text = lineEdit()->placeholderText();
    }
    return text;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value && !lineEdit()->isReadOnly()) {
        replaceText(0, characterCount(), text);
    }
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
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

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && lineEdit()->hasSelectedText()) {
        *startOffset = lineEdit()->selectionStart();
        *endOffset = lineEdit()->selectionEnd();
    }
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        lineEdit()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(position);
}

// Text and its place ---------------------------------------------------------------------

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    return shownText().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(shownText().size());
}

// The line edit lays its text out on one line in its own font, scrolled so that the
// cursor shows: a character stands as far from the cursor as the text between them is wide.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString text = shownText();
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(lineEdit()->font());
    const QRect cursor = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = cursor.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(lineEdit()->cursorPosition()));
    const QRect character(x, cursor.top(), metrics.horizontalAdvance(text.mid(offset, 1)),
                          cursor.height());
    return QRect(lineEdit()->mapToGlobal(character.topLeft()), character.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = lineEdit()->mapFromGlobal(point);
    if (!lineEdit()->rect().contains(local)) {
        return -1;
    }
    return lineEdit()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The line edit scrolls to its cursor.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

// One font and colour throughout: every offset, the end of the text too, lies in the one
// run that covers it all, so that a screen reader reads the line to its end.
QString LineEditAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Edits ----------------------------------------------------------------------------------

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (lineEdit()->isReadOnly()) {
        return;
    }
    const int length = static_cast<int>(lineEdit()->text().size());
    const int start = std::clamp(startOffset, 0, length);
    lineEdit()->setSelection(start, std::clamp(endOffset, start, length) - start);
    // Inserting over the selection replaces it, through the edit's validator and mask.
    lineEdit()->insert(text);
}

} // namespace quorvel::platform
