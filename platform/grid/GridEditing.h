#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <string>

class QAbstractScrollArea;

namespace quorvel::platform {

class GridInplaceEditor;

// The in-place editing of a string grid: whether it is on, the line edit laid over the
// current cell while an edit is open (a new one for each edit), and the cell's bytes from
// before the edit, which Esc puts back. It shows, places and hides the editor and hands on
// what the editor asks for; the grid writes the cells.
class GridEditing : public QObject {
    Q_OBJECT
public:
    // Where the current cell lies in the grid's viewport; empty while it is out of view.
    using CurrentCellRect = std::function<QRect()>;

    // The editor is the child of grid's viewport, takes the grid's font and stands after
    // the grid in the focus chain; grid outlives this object.
    GridEditing(QAbstractScrollArea* grid, CurrentCellRect currentCellRect);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isOpen() const;
    GridInplaceEditor* editor() const { return m_editor; }
    const std::string& textBeforeEdit() const { return m_textBeforeEdit; }

    // Opens the editor over the current cell, or keeps it open, with text in it and the
    // focus on it, all of the text selected or the cursor at its end. textBefore is what
    // the cell held as the edit began.
    void open(const QString& text, bool selectAll, std::string textBefore);
    // Hides the editor; the grid takes the focus if the editor had it.
    void close();
    // Lays the open editor over the current cell, or closes it while the cell is out of view.
    void place();

signals:
    // The editor's text as the user changed it.
    void textEdited(const QString& text);
    // Enter closes the edit as it stands; Esc asks for the cell's text from before.
    void closeRequested(bool restore);
    // Up, Down, Page Up and Page Down end the edit and move the grid's cursor.
    void moveRequested(int key, Qt::KeyboardModifiers modifiers);

private:
    GridInplaceEditor* makeEditor();

    QAbstractScrollArea* m_grid;
    CurrentCellRect m_currentCellRect;
    bool m_enabled = false;
    GridInplaceEditor* m_editor; // child of the grid's viewport
    std::string m_textBeforeEdit;
};

} // namespace quorvel::platform
