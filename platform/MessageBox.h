#pragma once

#include "platform/MessageBoxRequest.h"
#include "platform/WindowsHeaders.h" // Windows' MessageBox macro must not rename the class

#include <functional>

namespace quorvel::platform {

// Every message box of the program goes through here: a modal box with an OK button.
// A test sets a handler that receives the request instead, so no test waits on a
// modal loop (see MessageBoxTestGuard).
class MessageBox {
public:
    using TestHandler = std::function<void(const MessageBoxRequest&)>;

    // Modal to the owner's window, or to the whole program when it has no owner.
    static void show(const MessageBoxRequest& request);

    // While a handler is set, show() calls it and returns; an empty one restores the
    // real box.
    static void setTestHandler(TestHandler handler);

private:
    static TestHandler& testHandler();
};

} // namespace quorvel::platform
