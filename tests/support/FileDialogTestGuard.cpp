#include "tests/support/FileDialogTestGuard.h"

#include "tests/support/TestDialogAnswerer.h"

#include <stdexcept>
#include <utility>

namespace quorvel::platform {

FileDialogTestGuard::FileDialogTestGuard() : m_previous(std::exchange(current(), this)) {
    TestDialogAnswerer::guardBegins();
}

FileDialogTestGuard::~FileDialogTestGuard() {
    TestDialogAnswerer::guardEnds();
    current() = m_previous;
}

void FileDialogTestGuard::setNextAnswer(std::optional<QString> path) {
    m_answers.push_back(std::move(path));
}

FileDialogTestGuard* FileDialogTestGuard::active() {
    return current();
}

std::optional<QString> FileDialogTestGuard::answer(const FileDialogRequest& request) {
    if (m_answers.empty()) {
        throw std::logic_error("The file dialog has no answer queued for this test");
    }
    m_requests.push_back(request);
    std::optional<QString> next = std::move(m_answers.front());
    m_answers.pop_front();
    return next;
}

FileDialogTestGuard*& FileDialogTestGuard::current() {
    static FileDialogTestGuard* guard = nullptr;
    return guard;
}

} // namespace quorvel::platform
