#pragma once

#include "platform/MessageBoxRequest.h"

#include <vector>

namespace quorvel::platform {

// For tests: while a guard lives, every message box is answered by the guard (with its
// one button, OK) instead of a user and the guard records what the box would have shown,
// so no test waits on a modal loop. The record belongs to the guard; a guard made while
// another lives stands in for it until it ends.
class MessageBoxTestGuard {
public:
    MessageBoxTestGuard();
    ~MessageBoxTestGuard();
    MessageBoxTestGuard(const MessageBoxTestGuard&) = delete;
    MessageBoxTestGuard& operator=(const MessageBoxTestGuard&) = delete;

    // What each answered box would have shown, in order.
    const std::vector<MessageBoxRequest>& requests() const { return m_requests; }

    // The answerer's side (TestDialogAnswerer): the guard in force, or none.
    static MessageBoxTestGuard* active();
    // Records request and answers it with OK.
    void answer(const MessageBoxRequest& request);

private:
    static MessageBoxTestGuard*& current();

    MessageBoxTestGuard* m_previous;
    std::vector<MessageBoxRequest> m_requests;
};

} // namespace quorvel::platform
