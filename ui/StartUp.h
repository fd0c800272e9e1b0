#pragma once

#include <string>
#include <vector>

namespace quorvel {

namespace platform {
class Application;
} // namespace platform

// Makes the application object the program's: its title (the task-bar button and the
// error box's caption), the rule that turns an error's message into the box's text, the
// icon every window shows, and what screen readers are told of the platform layer's own
// widgets (installAccessibleFactory, installGridAccessibleFactory). The program, its window
// tests and its benchmarks all start through here, so they run the same program.
void startUp(platform::Application& application);

// The table named on the command line, from the program's arguments (as
// platform::CommandLine gives them, without the program's name): `quorvel FILE` and
// `quorvel -- FILE` open FILE. Empty when none is named; names after the first are left
// alone.
std::string commandLineFile(const std::vector<std::string>& arguments);

} // namespace quorvel
