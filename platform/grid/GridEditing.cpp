#include "platform/grid/GridEditing.h"

#include "platform/FocusFirst.h"
#include "platform/grid/GridInplaceEditor.h"

#include <QAbstractScrollArea>
#include <utility>

namespace quorvel::platform {

GridEditing::GridEditing(QAbstractScrollArea* grid, CurrentCellRect currentCellRect)
    : m_grid(grid), m_currentCellRect(std::move(currentCellRect)), m_editor(makeEditor()) {}

GridInplaceEditor* GridEditing::makeEditor() {
    auto* editor = new GridInplaceEditor(m_grid->viewport());
    connect(editor, &QLineEdit::textEdited, this, &GridEditing::textEdited);
    connect(editor, &GridInplaceEditor::closeRequested, this, &GridEditing::closeRequested);
    connect(editor, &GridInplaceEditor::moveRequested, this, &GridEditing::moveRequested);
    FocusFirst::watch(editor);
    // Where the first editor stood in the focus chain, so that Tab leaves an edit as it
    // leaves the grid.
    QWidget::setTabOrder(m_grid, editor);
    return editor;
}

bool GridEditing::isOpen() const {
    return !m_editor->isHidden();
}

void GridEditing::open(const QString& text, bool selectAll, std::string textBefore) {
    m_textBeforeEdit = std::move(textBefore);
    if (!isOpen()) {
        // Each edit has an editor of its own: a screen reader knows nothing of it yet
        // (no text, no selection) that it might tell when the editor takes the cell's text.
        delete std::exchange(m_editor, makeEditor());
    }
    m_editor->setFont(m_grid->font());
    m_editor->show();
    place();
    // Focused before it takes the text, so that a screen reader is on the editor when the
    // text and its cursor arrive.
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->setText(text);
    if (selectAll) {
        m_editor->selectAll();
    } else {
        m_editor->end(false);
    }
}

void GridEditing::close() {
    if (!isOpen()) {
        return;
    }
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus) {
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    m_grid->viewport()->update();
}

void GridEditing::place() {
    if (!isOpen()) {
        return;
    }
    const QRect rect = m_currentCellRect();
    if (rect.isEmpty()) {
        close();
        return;
    }
    m_editor->setGeometry(rect);
}

} // namespace quorvel::platform
