#include "platform/Application.h"
#include "table/ErrorText.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QIcon>
#include <string>
#include <string_view>

int main(int argc, char* argv[]) {
    quorvel::platform::Application application(argc, argv);
    application.setTitle(QStringLiteral("Quorvel"));
    application.setErrorTextRule(
        [](std::string_view message) { return quorvel::errorText(message); });
    // Every window of the program, and its task-bar button, shows the program's icon.
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/quorvel-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);

    // The first window created is the main window: closing it ends the program.
    quorvel::TForm1 form1;

    // The About box is made hidden right after it and lives as long: form1 owns it and
    // shows it for Help > About.
    form1.setAboutBox(new quorvel::TAboutBox(&form1));

    form1.show();
    return application.exec();
}
