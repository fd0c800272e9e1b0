#include "platform/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>

// Whether a display is lacking is each system's own (DisplayCheck_posix.cpp,
// DisplayCheck_win.cpp); what is said then is the same everywhere.

namespace quorvel::platform {

namespace {

// The program's name as a shell would need it typed.
std::string shellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                               "0123456789_./+-") == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::string processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string noDisplayText(const std::string& program) {
    const std::string command = shellWord(program);
    // Either way nothing is shown and the window waits for input that never comes: it
    // runs until it is ended, which the text says, so that nobody waits for it to finish.
    return "quorvel: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
           "To run it anyway, with nothing shown and until Ctrl+C ends it: "
           "QT_QPA_PLATFORM=offscreen " +
           command + " (headless), or xvfb-run -a " + command + " (on a virtual display).\n";
}

bool reportMissingDisplay(int argc, char** argv) {
    if (!lacksDisplay(argc, argv)) {
        return false;
    }
    const std::string text = noDisplayText(argc > 0 && argv[0] ? argv[0] : "quorvel");
    std::fputs(text.c_str(), stderr);
    return true;
}

} // namespace quorvel::platform
