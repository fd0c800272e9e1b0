#include "tests/support/MessageBoxTestGuard.h"

#include "tests/support/TestDialogAnswerer.h"

#include <utility>

namespace quorvel::platform {

MessageBoxTestGuard::MessageBoxTestGuard() : m_previous(std::exchange(current(), this)) {
    TestDialogAnswerer::guardBegins();
}

MessageBoxTestGuard::~MessageBoxTestGuard() {
    TestDialogAnswerer::guardEnds();
    current() = m_previous;
}

MessageBoxTestGuard* MessageBoxTestGuard::active() {
    return current();
}

void MessageBoxTestGuard::answer(const MessageBoxRequest& request) {
    m_requests.push_back(request);
}

MessageBoxTestGuard*& MessageBoxTestGuard::current() {
    static MessageBoxTestGuard* guard = nullptr;
    return guard;
}

} // namespace quorvel::platform
