#include "platform/CommandLine.h"
#include "platform/WindowsHeaders.h"

#include <QString>
#include <algorithm>
#include <shellapi.h>

namespace quorvel::platform {

namespace {

// Whether wide is the argument that the C runtime, converting the command line to the ANSI
// code page, gave as narrow.
bool sameArgument(const wchar_t* wide, const char* narrow) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(std::max(size, 1)), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), size, nullptr, nullptr);
    ansi.pop_back(); // the terminating NUL
    return ansi == narrow;
}

} // namespace

// The wide command line as UTF-8, where it is the one argv was made from; else argv in the
// ANSI code page is all there is.
std::vector<std::string> CommandLine::givenArguments(int argc, char** argv) {
    std::vector<std::string> given;
    int count = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; count == argc && i < count && sameArgument(wide[i], argv[i]); ++i) {
            given.push_back(QString::fromWCharArray(wide[i]).toStdString());
        }
        ::LocalFree(wide);
    }
    if (static_cast<int>(given.size()) != argc) {
        given.clear();
        for (int i = 0; i < argc; ++i) {
            given.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
        }
    }
    return given;
}

} // namespace quorvel::platform
