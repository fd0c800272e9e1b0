#include "platform/grid/GridInplaceEditor.h"

#include <QKeyEvent>

namespace quorvel::platform {

GridInplaceEditor::GridInplaceEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    hide();
}

void GridInplaceEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        emit closeRequested(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit closeRequested(false);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        emit moveRequested(event->key(), event->modifiers());
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace quorvel::platform
