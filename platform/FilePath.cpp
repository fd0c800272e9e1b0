#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quorvel::platform {

std::string toFilePath(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString fromFilePath(const std::string& path) {
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

QString fromMessageText(const std::string& message) {
    return fromFilePath(message);
}

std::string absoluteFilePath(const std::string& path) {
#ifdef _WIN32
    return toFilePath(QFileInfo(fromFilePath(path)).absoluteFilePath());
#else
    if (path.starts_with('/')) {
        return path;
    }
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).native();
    if (error || folder.empty()) {
        return path; // the working folder has no name left; the path still names the file
    }
    return folder + (folder.ends_with('/') ? "" : "/") + path;
#endif
}

std::string filePathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
#ifdef _WIN32
    const std::string path = toFilePath(url.toLocalFile());
#else
    // Another machine's share is left as the toolkit has it.
    const std::string path =
        url.host().isEmpty()
            ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString()
            : toFilePath(url.toLocalFile());
#endif
    // A NUL would end the name early, at another file's.
    return path.find('\0') == std::string::npos ? path : std::string();
}

#ifdef _WIN32
std::optional<std::string> filePathOfName(const QString& name) {
    return toFilePath(name); // the toolkit's text holds every Windows name
}
#else
namespace {

// The name in folder that the toolkit shows as part; the bytes of part itself when none
// is, std::nullopt when several are.
std::optional<std::string> entryShownAs(const std::string& folder, const QString& part) {
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string bytes = entry->path().filename().native();
        if (QFile::decodeName(QByteArray::fromStdString(bytes)) == part) {
            found.push_back(bytes);
        }
    }
    if (found.size() > 1) {
        return std::nullopt;
    }
    return found.empty() ? toFilePath(part) : found.front();
}

} // namespace

std::optional<std::string> filePathOfName(const QString& name) {
    if (!name.contains(QChar::ReplacementCharacter)) {
        return toFilePath(name);
    }
    const QStringList parts = name.split(u'/');
    std::string path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::string folder = i == 0 ? "." : path.empty() ? "/" : path;
        if (i > 0) {
            path += '/';
        }
        if (!parts[i].contains(QChar::ReplacementCharacter)) {
            path += toFilePath(parts[i]);
        } else if (const std::optional<std::string> entry = entryShownAs(folder, parts[i])) {
            path += *entry;
        } else {
            return std::nullopt;
        }
    }
    return path;
}
#endif

} // namespace quorvel::platform
