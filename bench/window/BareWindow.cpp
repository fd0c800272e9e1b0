// The toolkit's bare window the main window's start-up is measured against: a main
// window with a 37 x 39 table and a menu, nothing of our own.
//
//   quorvel_bare_window            shows it and runs until closed
//   quorvel_bare_window --rss      shows it, prints its peak memory in bytes and ends
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv) {
    const bool reportRss = argc > 1 && std::strcmp(argv[1], "--rss") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Calc"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QTableWidget(39, 37, &window));
    window.resize(587, 398);
    window.show();
    if (reportRss) {
        QApplication::processEvents();
        window.repaint();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss * 1024L);
        return 0;
    }
    return QApplication::exec();
}
