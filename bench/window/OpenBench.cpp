// Opens a table through the main window's real File > Open, the dialog answered through
// its test hook, and reports the time to the filled and painted grid and the peak memory.
//
//   quorvel_open_bench TABLE
#include "platform/Application.h"
#include "platform/FileDialogTestGuard.h"
#include "platform/StringGrid.h"
#include "ui/StartUp.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quorvel_open_bench TABLE\n", stderr);
        return 2;
    }
    const QString table = QString::fromLocal8Bit(argv[1]);
    quorvel::platform::Application application(argc, argv);
    quorvel::startUp(application);

    quorvel::TForm1 form;
    form.show();
    QApplication::processEvents();
    auto* open = form.findChild<QAction*>(QStringLiteral("OpenO1"));
    auto* grid = form.findChild<quorvel::platform::StringGrid*>(QStringLiteral("MyGrid"));
    if (open == nullptr || grid == nullptr) {
        std::fputs("the window has no OpenO1 or MyGrid\n", stderr);
        return 1;
    }

    quorvel::platform::FileDialogTestGuard dialogs;
    dialogs.setNextAnswer(table);
    const auto start = std::chrono::steady_clock::now();
    open->trigger();
    grid->viewport()->repaint();
    const auto end = std::chrono::steady_clock::now();
    if (grid->cellText(1, 0).isEmpty()) {
        std::fputs("the grid was not filled\n", stderr);
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("open %.3f s\npeak %ld bytes\nfile %lld bytes\n",
                std::chrono::duration<double>(end - start).count(), usage.ru_maxrss * 1024L,
                static_cast<long long>(QFileInfo(table).size()));
    return 0;
}
