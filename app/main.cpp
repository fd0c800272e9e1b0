#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/DisplayCheck.h"
#include "ui/StartUp.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int main(int argc, char* argv[]) {
    // The toolkit reads its options only before a "--"; every argument after it is a file.
    quorvel::platform::CommandLine commandLine(argc, argv);
    if (quorvel::platform::reportMissingDisplay(commandLine.toolkitArgc(),
                                                commandLine.toolkitArgv())) {
        return 1;
    }
    quorvel::platform::Application application(commandLine.toolkitArgc(),
                                               commandLine.toolkitArgv());
    quorvel::startUp(application);

    // The first window created is the main window: closing it ends the program.
    quorvel::TForm1 form1;

    // The About box is made hidden right after it and lives as long: form1 owns it and
    // shows it for Help > About.
    form1.setAboutBox(new quorvel::TAboutBox(&form1));

    form1.show();
    // A table named on the command line (by a desktop's "Open with", or a file dropped on
    // the program) opens as soon as the window is up, by the name the system gave.
    if (const std::string table = quorvel::commandLineFile(commandLine.arguments());
        !table.empty()) {
        form1.openFileLater(table);
    }
    return application.exec();
}
