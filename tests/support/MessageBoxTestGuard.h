#pragma once

#include "platform/MessageBoxRequest.h"

#include <optional>
#include <vector>

namespace quorvel::platform {

// For tests: while a guard lives, every message box is answered by the guard (with its
// one button, OK) instead of a user and the guard records what the box would have shown,
// so no test waits on a modal loop. A question (Yes or No) takes the answer the test set
// for questions, and fails at once (std::logic_error) where it set none. The record belongs
// to the guard; a guard made while another lives stands in for it until it ends.
class MessageBoxTestGuard {
public:
    MessageBoxTestGuard();
    ~MessageBoxTestGuard();
    MessageBoxTestGuard(const MessageBoxTestGuard&) = delete;
    MessageBoxTestGuard& operator=(const MessageBoxTestGuard&) = delete;

    // What each answered box would have shown, in order.
    const std::vector<MessageBoxRequest>& requests() const { return m_requests; }
    // The answer every question gets from now on: true for Yes, false for No, std::nullopt
    // for none (a question then fails).
    void setQuestionAnswer(std::optional<bool> yes) { m_questionAnswer = yes; }
    // What each answered question would have asked, in order.
    const std::vector<MessageBoxRequest>& questions() const { return m_questions; }

    // The answerer's side (TestDialogAnswerer): the guard in force, or none.
    static MessageBoxTestGuard* active();
    // Records request and answers it with OK.
    void answer(const MessageBoxRequest& request);
    // Records request and gives the answer set for questions; throws std::logic_error when
    // none is set.
    bool answerQuestion(const MessageBoxRequest& request);

private:
    static MessageBoxTestGuard*& current();

    MessageBoxTestGuard* m_previous;
    std::vector<MessageBoxRequest> m_requests;
    std::optional<bool> m_questionAnswer;
    std::vector<MessageBoxRequest> m_questions;
};

} // namespace quorvel::platform
