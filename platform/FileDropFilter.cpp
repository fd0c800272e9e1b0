#include "platform/FileDropFilter.h"

#include "platform/FilePath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

namespace quorvel::platform {

namespace {

// The one local file a drag carries, or an empty string when it carries anything else.
std::string draggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    return filePathOfUrl(data->urls().constFirst());
}

} // namespace

FileDropFilter::FileDropFilter(QWidget* window, DropHandler onDrop)
    : m_window(window), m_onDrop(std::move(onDrop)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

void FileDropFilter::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

void FileDropFilter::dragEnterEvent(QDragEnterEvent* event) {
    // The file is read as the drag enters: on X11 a source may no longer hand its data
    // over once the drop has begun.
    m_draggedFile = draggedFile(event->mimeData());
    if (!m_draggedFile.empty()) {
        event->acceptProposedAction();
    }
}

void FileDropFilter::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_draggedFile.empty()) {
        event->acceptProposedAction();
    }
}

void FileDropFilter::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    m_draggedFile.clear();
}

void FileDropFilter::dropEvent(QDropEvent* event) {
    std::string path = draggedFile(event->mimeData());
    if (path.empty()) {
        path = std::exchange(m_draggedFile, std::string());
    }
    if (path.empty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: an error box must not hold the dragging program.
    m_onDrop(path);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::DragLeave:
            dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }
    // A watched widget takes dropped text itself; a dropped file opens in the window
    // wherever it lands.
    switch (event->type()) {
    case QEvent::DragEnter:
        if (draggedFile(static_cast<QDragEnterEvent*>(event)->mimeData()).empty()) {
            break;
        }
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragMove:
        if (m_draggedFile.empty()) {
            break;
        }
        dragMoveEvent(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop:
        if (m_draggedFile.empty()) {
            break;
        }
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        break;
    }
    return false;
}

} // namespace quorvel::platform
