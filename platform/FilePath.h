#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace quorvel::platform {

// The table core takes paths as bytes: UTF-8 on Windows (it widens them itself), the
// file system's own encoding elsewhere. These are the only conversions to and from it.
// On Windows a path keeps the system's separators, so that the caption and the error box
// show C:\Tables\LvlTypes.txt as Windows' own programs do, not the toolkit's C:/Tables/.
inline std::string toFilePath(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline QString fromFilePath(const std::string& path) {
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

// The table's messages are ASCII around a path ("Cannot open file %s"), so they are
// bytes in the paths' encoding and read as paths do: a message shows its path exactly as
// the caption shows it (on Windows the ANSI code page would garble it).
inline QString fromMessageText(const std::string& message) {
    return fromFilePath(message);
}

} // namespace quorvel::platform
