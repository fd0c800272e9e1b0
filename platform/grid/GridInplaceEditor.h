#pragma once

#include <QLineEdit>

namespace quorvel::platform {

// The line edit a StringGrid lays over its current cell. It keeps the keys that edit
// text and hands the ones that end the edit or move the grid back to the grid.
class GridInplaceEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit GridInplaceEditor(QWidget* parent);

signals:
    // Enter closes the edit as it stands; Esc asks for the cell's text from before.
    void closeRequested(bool restore);
    // Up, Down, Page Up and Page Down close the editor and move the grid's cursor.
    void moveRequested(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quorvel::platform
