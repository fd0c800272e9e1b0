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
#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

long long peakMemory() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long long>(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
#endif
}

} // namespace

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
        std::printf("%lld\n", peakMemory());
        return 0;
    }
    return QApplication::exec();
}
