#include "platform/DisplayCheck.h"

namespace quorvel::platform {

// Every Windows session has a desktop to show the window on.
bool lacksDisplay(int /*argc*/, const char* const* /*argv*/, const Environment& /*environment*/) {
    return false;
}

} // namespace quorvel::platform
