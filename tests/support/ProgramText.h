#pragma once

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvel::test {

// The 8-bit code page the program holds its text in: UTF-8 on Linux, the ANSI code page
// of the process on Windows.
inline unsigned programCodePage() {
#ifdef _WIN32
    return ::GetACP();
#else
    return 65001;
#endif
}

// What a test expects of text read from RTF, for the code pages it was written for: the
// UTF-8 text, and the text in Windows-1252 (characters it lacks as the writer's fallback,
// or "?"). Empty for any other code page, where a test skips the case.
inline std::optional<std::string> programText(const std::string& utf8, const std::string& cp1252) {
    switch (programCodePage()) {
    case 65001:
        return utf8;
    case 1252:
        return cp1252;
    default:
        return std::nullopt;
    }
}

// The reason a test gives for skipping on a code page it has no expectations for.
inline std::string noExpectationsForCodePage() {
    return "expectations are written for UTF-8 and Windows-1252; this process's code page is " +
           std::to_string(programCodePage());
}

} // namespace quorvel::test
