#include "platform/CommandLine.h"

#include <algorithm>
#include <string_view>

// The given arguments are each system's own (CommandLine_posix.cpp, CommandLine_win.cpp);
// what the toolkit and the program take of them is the same everywhere.

namespace quorvel::platform {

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
