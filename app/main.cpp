#include "platform/Application.h"
#include "ui/StartUp.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int main(int argc, char* argv[]) {
    quorvel::platform::Application application(argc, argv);
    quorvel::startUp(application);

    // The first window created is the main window: closing it ends the program.
    quorvel::TForm1 form1;

    // The About box is made hidden right after it and lives as long: form1 owns it and
    // shows it for Help > About.
    form1.setAboutBox(new quorvel::TAboutBox(&form1));

    form1.show();
    return application.exec();
}
