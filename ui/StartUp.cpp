#include "ui/StartUp.h"

#include "platform/Application.h"
#include "table/ErrorText.h"

#include <QIcon>
#include <string>
#include <string_view>

// The resources live in a static library: nothing would reach them, and the linker would
// leave them out, unless something names them.
static void initUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace quorvel {

void startUp(platform::Application& application) {
    initUiResources();
    application.setTitle(QStringLiteral("Quorvel"));
    application.setErrorTextRule([](std::string_view message) { return errorText(message); });
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/quorvel-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);
}

QString commandLineFile(const QStringList& arguments) {
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

} // namespace quorvel
