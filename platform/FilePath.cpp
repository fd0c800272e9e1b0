#include "platform/FilePath.h"

#include <QUrl>

// What the systems share; each one's own way with names lives in FilePath_posix.cpp and
// FilePath_win.cpp.

namespace quorvel::platform {

QString fromMessageText(const std::string& message) {
    return fromFilePath(message);
}

std::string filePathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    const std::string path = localPathOfUrl(url);
    // A NUL would end the name early, at another file's.
    return path.find('\0') == std::string::npos ? path : std::string();
}

} // namespace quorvel::platform
