#include "tests/support/TestDialogAnswerer.h"

#include "tests/support/FileDialogTestGuard.h"
#include "tests/support/MessageBoxTestGuard.h"

#include <stdexcept>

namespace quorvel::platform {

namespace {

struct InForce {
    TestDialogAnswerer answerer;
    DialogAnswerer* replaced = nullptr;
    int guards = 0;
};

InForce& inForce() {
    static InForce state;
    return state;
}

} // namespace

void TestDialogAnswerer::guardBegins() {
    InForce& state = inForce();
    if (state.guards++ == 0) {
        state.replaced = DialogAnswerer::install(&state.answerer);
    }
}

void TestDialogAnswerer::guardEnds() {
    InForce& state = inForce();
    if (--state.guards == 0) {
        DialogAnswerer::install(state.replaced);
    }
}

std::optional<QString> TestDialogAnswerer::answerFileDialog(const FileDialogRequest& request) {
    FileDialogTestGuard* guard = FileDialogTestGuard::active();
    if (guard == nullptr) {
        throw std::logic_error("A file dialog showed where no FileDialogTestGuard answers it");
    }
    return guard->answer(request);
}

void TestDialogAnswerer::answerMessageBox(const MessageBoxRequest& request) {
    MessageBoxTestGuard* guard = MessageBoxTestGuard::active();
    if (guard == nullptr) {
        throw std::logic_error("A message box showed where no MessageBoxTestGuard answers it");
    }
    guard->answer(request);
}

bool TestDialogAnswerer::answerQuestion(const MessageBoxRequest& request) {
    MessageBoxTestGuard* guard = MessageBoxTestGuard::active();
    if (guard == nullptr) {
        throw std::logic_error("A question showed where no MessageBoxTestGuard answers it");
    }
    return guard->answerQuestion(request);
}

} // namespace quorvel::platform
