#include "platform/CommandLine.h"

namespace quorvel::platform {

// The system's own bytes, UTF-8 or not: the names of the files they are.
std::vector<std::string> CommandLine::givenArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace quorvel::platform
