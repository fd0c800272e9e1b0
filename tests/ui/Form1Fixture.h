#pragma once

#include "platform/grid/StringGrid.h"
#include "tests/support/FileDialogTestGuard.h"
#include "tests/support/MessageBoxTestGuard.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

namespace test {

// What a question asked before it was answered; asked false when none came.
struct Question {
    bool asked = false;
    QString caption;
    QString text;
};

} // namespace test

// A fresh main window for every test, shown and active, with the file dialogs answered
// and the message boxes recorded by the test instead of a user.
class Form1Fixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Chooses the item as a person would, through the application's event dispatch, so
    // that an error reaches the error box. Fails when the item is missing or disabled.
    void triggerAction(const char* name);
    QAction* action(const char* name) const;

    // A table file of a title line and one line per mask: field 1 is the line's name,
    // fields 2..33 (grid columns 3..34) the mask's bits, "1" for a set bit and "0" for a
    // clear one. Lines end in CR LF, the last one too, as Save writes them.
    QString writeTable(const QString& fileName, const std::vector<std::uint32_t>& masks);
    static std::string tableText(const std::vector<std::uint32_t>& masks);
    static QString maskText(std::uint32_t mask);
    // Opens path through File > Open.
    void openTable(const QString& path);

    void waitUntilActive();

    platform::StringGrid* grid() const;
    QLineEdit* edit1() const;
    QPushButton* button(const char* name) const;
    QCheckBox* checkBox1() const;
    const std::vector<platform::MessageBoxRequest>& boxes() const { return m_boxes.requests(); }
    // Runs start (a command that may ask a question, as Save does) with Yes, or No, as the
    // answer to its questions; what the first one asked.
    test::Question answerQuestion(bool yes, const std::function<void()>& start);

    QTemporaryDir m_dir;
    platform::FileDialogTestGuard m_dialogs;
    platform::MessageBoxTestGuard m_boxes;
    std::unique_ptr<TForm1> m_form;
};

} // namespace quorvel
