// Opens a table through the main window's real File > Open, the dialog answered by the
// tests' guard, and reports the time to the filled and painted grid and the peak memory;
// with --save, then File > Save of it over itself, its time and the peak memory since.
//
//   quorvel_open_bench TABLE [--save]
#include "platform/Application.h"
#include "platform/grid/StringGrid.h"
#include "tests/support/FileDialogTestGuard.h"
#include "ui/StartUp.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv) {
    const bool save = argc == 3 && std::strcmp(argv[2], "--save") == 0;
    if (argc != 2 && !save) {
        std::fputs("usage: quorvel_open_bench TABLE [--save]\n", stderr);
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
    // Column 0 numbers every row once the grid is filled, whatever the table holds.
    if (grid->cellText(0, 38) != QStringLiteral("39")) {
        std::fputs("the grid was not filled\n", stderr);
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("open %.3f s\npeak %ld bytes\nfile %lld bytes\n",
                std::chrono::duration<double>(end - start).count(), usage.ru_maxrss * 1024L,
                static_cast<long long>(QFileInfo(table).size()));
    if (save) {
        auto* saveAction = form.findChild<QAction*>(QStringLiteral("SaveS1"));
        if (saveAction == nullptr) {
            std::fputs("the window has no SaveS1\n", stderr);
            return 1;
        }
        const auto saveStart = std::chrono::steady_clock::now();
        saveAction->trigger();
        const auto saveEnd = std::chrono::steady_clock::now();
        getrusage(RUSAGE_SELF, &usage);
        std::printf("save %.3f s\nsave peak %ld bytes\n",
                    std::chrono::duration<double>(saveEnd - saveStart).count(),
                    usage.ru_maxrss * 1024L);
    }
    return 0;
}
