#include "ui/StartUp.h"

#include "platform/Application.h"
#include "table/ErrorText.h"

#include <QIcon>
#include <string>
#include <string_view>

namespace quorvel {

void startUp(platform::Application& application) {
    application.setTitle(QStringLiteral("Quorvel"));
    application.setErrorTextRule([](std::string_view message) { return errorText(message); });
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/quorvel-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);
}

} // namespace quorvel
