#pragma once

#include <QObject>
#include <functional>
#include <string>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace quorvel::platform {

// Takes a file dropped anywhere on a window: a drag that carries one local file is
// accepted wherever it lands, and the file is handed on once the drop is done. Other
// drags are left to the widgets under them.
class FileDropFilter : public QObject {
    Q_OBJECT

public:
    using DropHandler = std::function<void(const std::string& path)>;

    // Watches window, which then takes drops; onDrop gets the dropped file's path, as the
    // table core takes paths (filePathOfUrl).
    FileDropFilter(QWidget* window, DropHandler onDrop);

    // A widget of the window that takes drops of its own (an edit box takes text): a file
    // dropped on it goes to the window all the same, anything else stays the widget's.
    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragEnterEvent(QDragEnterEvent* event);
    void dragMoveEvent(QDragMoveEvent* event);
    void dragLeaveEvent(QDragLeaveEvent* event);
    void dropEvent(QDropEvent* event);

    QObject* m_window;
    DropHandler m_onDrop;
    std::string m_draggedFile; // the file a drag over the window carries, if one
};

} // namespace quorvel::platform
