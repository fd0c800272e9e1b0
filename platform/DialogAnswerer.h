#pragma once

#include "platform/FileDialogRequest.h"
#include "platform/MessageBoxRequest.h"

#include <QString>
#include <optional>

namespace quorvel::platform {

// Stands in for the user at the program's dialogs. While one is set, every file dialog and
// message box asks it instead and shows nothing, so that a program that drives the window
// from outside (its tests, the window benchmarks) never waits on a modal loop. The program
// itself sets none.
class DialogAnswerer {
public:
    DialogAnswerer() = default;
    virtual ~DialogAnswerer() = default;
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // The name the user confirms in the file dialog that request shows, or std::nullopt
    // for a cancel.
    virtual std::optional<QString> answerFileDialog(const FileDialogRequest& request) = 0;
    // Answers the message box that request shows with its one button, OK.
    virtual void answerMessageBox(const MessageBoxRequest& request) = 0;
    // Answers the question that request asks in a box of Yes and No: true for Yes.
    virtual bool answerQuestion(const MessageBoxRequest& request) = 0;

    // The answerer in force, or nullptr: the dialogs show.
    static DialogAnswerer* current();
    // Puts answerer in force (nullptr for none) and gives back the one it replaces.
    static DialogAnswerer* install(DialogAnswerer* answerer);
};

} // namespace quorvel::platform
