#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

struct StartCase {
    const char* what;
    std::map<std::string, std::string> environment;
    std::vector<const char*> arguments;
    bool lacksDisplay;
};

TEST(DisplayCheck, OnlyAStartWithNoDisplayAndNoPlatformNamedLacksOne) {
    const StartCase cases[] = {
        {"nothing set", {}, {}, true},
        {"a table named", {}, {"LvlTypes.txt"}, true},
        {"variables set but empty",
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
         {},
         true},
        {"-platform without a name", {}, {"-platform"}, true},
        {"a table named -platform", {}, {"LvlTypes.txt", "-platform"}, true},
        {"an X display", {{"DISPLAY", ":0"}}, {}, false},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {"a platform in the environment", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {"-platform", {}, {"-platform", "offscreen"}, false},
        {"--platform", {}, {"--platform", "vnc"}, false},
        {"-platform after a table", {}, {"LvlTypes.txt", "-platform", "offscreen"}, false},
        {"-display", {}, {"-display", ":1"}, false},
    };
    for (const StartCase& c : cases) {
        std::vector<const char*> argv = {"quorvel"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const Environment environment = [&c](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
#ifdef _WIN32
        const bool expected = false; // Windows always has a display
#else
        const bool expected = c.lacksDisplay;
#endif
        EXPECT_EQ(lacksDisplay(static_cast<int>(argv.size()), argv.data(), environment), expected)
            << c.what;
    }
}

TEST(DisplayCheck, TheTextSaysHowToRunTheWindowAnyway) {
    EXPECT_EQ(noDisplayText("build/app/quorvel"),
              "quorvel: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
              "To run it anyway, with nothing shown and until Ctrl+C ends it: "
              "QT_QPA_PLATFORM=offscreen build/app/quorvel (headless), or xvfb-run -a "
              "build/app/quorvel (on a virtual display).\n");
    // A program's path that a shell would split is written quoted.
    EXPECT_NE(noDisplayText("/tmp/q home/it's/quorvel")
                  .find("xvfb-run -a '/tmp/q home/it'\\''s/quorvel'"),
              std::string::npos);
}

} // namespace
} // namespace quorvel::platform
