#pragma once

#include "platform/FileDialog.h"

namespace quorvel::platform {

// For tests: while it lives a showing without a queued answer fails at once instead of
// waiting on a modal loop; it starts and ends with nothing queued or recorded, so one
// test's leftover answer never reaches the next.
class FileDialogTestGuard {
public:
    FileDialogTestGuard() { FileDialog::setTestMode(true); }
    ~FileDialogTestGuard() { FileDialog::setTestMode(false); }
    FileDialogTestGuard(const FileDialogTestGuard&) = delete;
    FileDialogTestGuard& operator=(const FileDialogTestGuard&) = delete;
};

} // namespace quorvel::platform
