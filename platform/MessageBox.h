#pragma once

#include "platform/MessageBoxRequest.h"
#include "platform/WindowsHeaders.h" // Windows' MessageBox macro must not rename the class

namespace quorvel::platform {

// Every message box of the program goes through here: a modal box with an OK button, or
// a question with Yes and No. While a DialogAnswerer is set, it answers instead.
class MessageBox {
public:
    // Modal to the owner's window, or to the whole program when it has no owner.
    static void show(const MessageBoxRequest& request);
    // The same box as a question with the buttons Yes and No: true for Yes. No is the
    // default button, and Escape answers No.
    static bool ask(const MessageBoxRequest& request);
};

} // namespace quorvel::platform
