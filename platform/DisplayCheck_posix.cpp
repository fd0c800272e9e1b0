#include "platform/DisplayCheck.h"

#include <cstring>

namespace quorvel::platform {

namespace {

// Whether the command line names what the toolkit reads itself: "-platform NAME" or
// "-display NAME", each also with two dashes as the toolkit takes them.
bool choosesPlatformOrDisplay(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr || arg[0] != '-') {
            continue;
        }
        if (arg[1] == '-') {
            ++arg;
        }
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "-display") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool lacksDisplay(int argc, const char* const* argv, const Environment& environment) {
    return environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty() &&
           environment("QT_QPA_PLATFORM").empty() && !choosesPlatformOrDisplay(argc, argv);
}

} // namespace quorvel::platform
