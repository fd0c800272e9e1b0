#include "platform/Application.h"
#include "table/ErrorText.h"
#include "ui/Unit1.h"

#include <string>
#include <string_view>

int main(int argc, char* argv[]) {
    quorvel::platform::Application application(argc, argv);
    application.setTitle(QStringLiteral("Quorvel"));
    application.setErrorTextRule(
        [](std::string_view message) { return quorvel::errorText(message); });

    // The first window created is the main window: closing it ends the program.
    quorvel::TForm1 form1;

    // The About box is created here, hidden, and handed to form1 (setAboutBox).

    form1.show();
    return application.exec();
}
