#include "platform/CommandLine.h"

#include "platform/WindowsHeaders.h"

#include <QString>
#include <algorithm>
#include <string_view>

#ifdef _WIN32
#include <shellapi.h>
#endif

namespace quorvel::platform {

namespace {

#ifdef _WIN32
// Whether wide is the argument that the C runtime, converting the command line to the ANSI
// code page, gave as narrow.
bool sameArgument(const wchar_t* wide, const char* narrow) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(std::max(size, 1)), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), size, nullptr, nullptr);
    ansi.pop_back(); // the terminating NUL
    return ansi == narrow;
}
#endif

// The arguments as the program takes them, the program's name first.
std::vector<std::string> givenArguments(int argc, char** argv) {
    std::vector<std::string> given;
#ifdef _WIN32
    // The wide command line, where it is the one argv was made from; else argv in the
    // ANSI code page is all there is.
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
#else
    given.assign(argv, argv + argc);
#endif
    return given;
}

} // namespace

CommandLine::CommandLine(int argc, char** argv) : m_given(givenArguments(std::max(argc, 0), argv)) {
    m_dashes = std::min<std::size_t>(1, m_given.size());
    while (m_dashes < m_given.size() && std::string_view(argv[m_dashes]) != "--") {
        ++m_dashes;
    }
    m_shown.assign(argv, argv + m_dashes);
    m_toolkitArgv = m_shown;
    m_toolkitArgv.push_back(nullptr);
    m_toolkitArgc = static_cast<int>(m_shown.size());
}

std::vector<std::string> CommandLine::arguments() const {
    std::vector<std::string> arguments;
    // The toolkit keeps the program's name first and what it leaves in its order: an
    // argument it left is one whose pointer is still there.
    std::size_t left = 1;
    for (std::size_t i = 1; i < m_shown.size(); ++i) {
        if (left < static_cast<std::size_t>(m_toolkitArgc) && m_toolkitArgv[left] == m_shown[i]) {
            arguments.push_back(m_given[i]);
            ++left;
        }
    }
    for (std::size_t i = m_dashes + 1; i < m_given.size(); ++i) {
        arguments.push_back(m_given[i]);
    }
    return arguments;
}

} // namespace quorvel::platform
