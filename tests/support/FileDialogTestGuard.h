#pragma once

#include "platform/FileDialogRequest.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace quorvel::platform {

// For tests: while a guard lives, every file dialog takes its answer from the guard
// instead of a user and the guard records what the showing would have shown. A showing
// with no answer left fails at once instead of waiting on a modal loop. Answers and
// record belong to the guard, so one test's leftover answer never reaches the next; a
// guard made while another lives stands in for it until it ends.
class FileDialogTestGuard {
public:
    FileDialogTestGuard();
    ~FileDialogTestGuard();
    FileDialogTestGuard(const FileDialogTestGuard&) = delete;
    FileDialogTestGuard& operator=(const FileDialogTestGuard&) = delete;

    // The answer of the next showing not yet answered: a path confirms it, std::nullopt
    // cancels it.
    void setNextAnswer(std::optional<QString> path);
    // What each answered showing would have shown, in order.
    const std::vector<FileDialogRequest>& requests() const { return m_requests; }

    // The answerer's side (TestDialogAnswerer): the guard in force, or none.
    static FileDialogTestGuard* active();
    // Records request and hands out the next answer; throws std::logic_error when none is
    // left.
    std::optional<QString> answer(const FileDialogRequest& request);

private:
    static FileDialogTestGuard*& current();

    FileDialogTestGuard* m_previous;
    std::deque<std::optional<QString>> m_answers;
    std::vector<FileDialogRequest> m_requests;
};

} // namespace quorvel::platform
