#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace quorvel::platform {

// The table keeps the file's bytes; the screen shows them through the system's
// 8-bit code page (the ANSI code page on Windows, the locale's encoding elsewhere).
// This is the one place where bytes and screen text meet.
inline QString fromCodePage(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string toCodePage(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace quorvel::platform
