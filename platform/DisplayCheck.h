#pragma once

#include <functional>
#include <string>

namespace quorvel::platform {

// A variable of the process's environment by its name; empty when it is not set.
using Environment = std::function<std::string(const char* name)>;
std::string processEnvironment(const char* name);

// Whether the toolkit would find no display for the window and abort: on Linux neither an X
// display (DISPLAY) nor a Wayland display (WAYLAND_DISPLAY) is named, and neither a
// platform (QT_QPA_PLATFORM, -platform NAME) nor a display (-display NAME) is chosen, which
// are the toolkit's to try. Windows always has a display. argv as main() gets it.
bool lacksDisplay(int argc, const char* const* argv,
                  const Environment& environment = processEnvironment);

// What the window says then, in two lines: that no display was found, and how to run it
// anyway, the commands written with program as it was started.
std::string noDisplayText(const std::string& program);

// Before the application object is made, which would abort without a display: says so on
// standard error and gives true where there is none, for the program to end with status 1.
bool reportMissingDisplay(int argc, char** argv);

} // namespace quorvel::platform
