#include "platform/FilePath.h"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quorvel::platform {

std::string toFilePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromFilePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string absoluteFilePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).native();
    if (error || folder.empty()) {
        return path; // the working folder has no name left; the path still names the file
    }
    return folder + (folder.ends_with('/') ? "" : "/") + path;
}

std::string localPathOfUrl(const QUrl& url) {
    // Another machine's share is left as the toolkit has it.
    return url.host().isEmpty()
               ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                     .toStdString()
               : toFilePath(url.toLocalFile());
}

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

} // namespace quorvel::platform
