#include "tests/support/MessageBoxTestGuard.h"

#include "tests/support/TestDialogAnswerer.h"

#include <stdexcept>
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

bool MessageBoxTestGuard::answerQuestion(const MessageBoxRequest& request) {
    if (!m_questionAnswer) {
        throw std::logic_error("A question showed where the test set no answer for it");
    }
    m_questions.push_back(request);
    return *m_questionAnswer;
}

MessageBoxTestGuard*& MessageBoxTestGuard::current() {
    static MessageBoxTestGuard* guard = nullptr;
    return guard;
}

} // namespace quorvel::platform
