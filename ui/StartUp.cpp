#include "ui/StartUp.h"

#include "platform/AccessibleFactory.h"
#include "platform/Application.h"
#include "platform/grid/GridAccessibleFactory.h"
#include "table/ErrorText.h"
#include "table/ShownText.h"
#include "table/files/FileSizeSignal.h"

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
    ignoreFileSizeSignal();
    initUiResources();
    platform::installAccessibleFactory();
    platform::installGridAccessibleFactory();
    application.setTitle(QStringLiteral("Quorvel"));
    // A path in the message is shown as the caption shows it.
    application.setErrorTextRule(
        [](std::string_view message) { return errorText(shownText(message)); });
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/quorvel-%1.png").arg(size), QSize(size, size));
    }
    application.setWindowIcon(icon);
}

std::string commandLineFile(const std::vector<std::string>& arguments) {
    return arguments.empty() ? std::string() : arguments.front();
}

} // namespace quorvel
