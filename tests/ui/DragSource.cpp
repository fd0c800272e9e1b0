// A window that drags one file as a file manager does: pressed with the mouse, it starts a
// drag of the file's URL. The session under a window manager drops it on the main window.
//
//   quorvel_drag_source FILE
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(const QString& file) : QLabel(file), m_file(file) {
        setWindowTitle(QStringLiteral("Drag source"));
        setMinimumSize(200, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override {
        auto* mime = new QMimeData; // the drag owns it
        mime->setUrls({QUrl::fromLocalFile(m_file)});
        QDrag drag(this);
        drag.setMimeData(mime);
        const Qt::DropAction done = drag.exec(Qt::CopyAction);
        std::printf("drop %s\n", done == Qt::CopyAction ? "accepted" : "refused");
        std::fflush(stdout);
    }

private:
    QString m_file;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quorvel_drag_source FILE\n", stderr);
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.move(0, 0);
    source.show();
    return application.exec();
}
