#pragma once

#include "platform/DialogAnswerer.h"

namespace quorvel::platform {

// The answerer that the dialogs' test guards put in force: while any FileDialogTestGuard or
// MessageBoxTestGuard lives, the program's dialogs ask it, and it hands each showing to the
// newest guard of its kind. A showing of a kind that no living guard takes fails at once
// (std::logic_error) instead of waiting on a modal loop.
class TestDialogAnswerer final : public DialogAnswerer {
public:
    // Each guard calls these as it begins and as it ends.
    static void guardBegins();
    static void guardEnds();

    std::optional<QString> answerFileDialog(const FileDialogRequest& request) override;
    void answerMessageBox(const MessageBoxRequest& request) override;
    bool answerQuestion(const MessageBoxRequest& request) override;
};

} // namespace quorvel::platform
