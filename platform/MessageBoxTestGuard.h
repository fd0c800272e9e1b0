#pragma once

#include "platform/MessageBox.h"

#include <utility>
#include <vector>

namespace quorvel::platform {

// For tests: while it lives, every message box is recorded instead of shown.
class MessageBoxTestGuard {
public:
    MessageBoxTestGuard() {
        MessageBox::setTestHandler(
            [this](const MessageBoxRequest& request) { m_requests.push_back(request); });
    }
    // Runs handler on every box as well, e.g. to check the state at the moment it shows.
    explicit MessageBoxTestGuard(MessageBox::TestHandler handler) {
        MessageBox::setTestHandler(
            [this, handler = std::move(handler)](const MessageBoxRequest& request) {
                m_requests.push_back(request);
                handler(request);
            });
    }
    ~MessageBoxTestGuard() { MessageBox::setTestHandler({}); }
    MessageBoxTestGuard(const MessageBoxTestGuard&) = delete;
    MessageBoxTestGuard& operator=(const MessageBoxTestGuard&) = delete;

    const std::vector<MessageBoxRequest>& requests() const { return m_requests; }

private:
    std::vector<MessageBoxRequest> m_requests;
};

} // namespace quorvel::platform
