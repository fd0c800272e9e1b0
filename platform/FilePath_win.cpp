#include "platform/FilePath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorvel::platform {

std::string toFilePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

QString fromFilePath(const std::string& path) {
    return QString::fromStdString(path);
}

std::string absoluteFilePath(const std::string& path) {
    return toFilePath(QFileInfo(fromFilePath(path)).absoluteFilePath());
}

std::string localPathOfUrl(const QUrl& url) {
    return toFilePath(url.toLocalFile());
}

std::optional<std::string> filePathOfName(const QString& name) {
    return toFilePath(name); // the toolkit's text holds every Windows name
}

} // namespace quorvel::platform
