#include "platform/Application.h"

#include "platform/Command.h"
#include "platform/FilePath.h"
#include "tests/support/MessageBoxTestGuard.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <system_error>

namespace quorvel::platform {
namespace {

Application& app() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

// A window with one button whose handler fails, as a command fails on a bad file.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        m_button.setParent(&m_window);
        m_button.resize(80, 26);
        m_window.resize(200, 100);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        app().setErrorTextRule([](std::string_view message) { return std::string(message) + "!"; });
    }
    void TearDown() override { app().setErrorTextRule({}); }

    // Runs command on every click of the button, as the program connects its commands.
    void onClick(std::function<void()> command) {
        QObject::connect(&m_button, &QPushButton::clicked,
                         [command = std::move(command)] { Application::runCommand(command); });
    }

    QWidget m_window;
    QPushButton m_button;
    MessageBoxTestGuard m_boxes;
};

TEST_F(ApplicationTest, AnEscapingExceptionEndsInTheErrorBoxAndTheProgramGoesOn) {
    int runs = 0;
    onClick([&runs] {
        ++runs;
        throw std::runtime_error("Cannot open file " + std::to_string(runs));
    });
    QTest::mouseClick(&m_button, Qt::LeftButton);
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(m_boxes.requests().size(), 2u);
    const MessageBoxRequest& first = m_boxes.requests()[0];
    EXPECT_EQ(first.caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(first.icon, MessageBoxRequest::Icon::Error);
    EXPECT_EQ(first.text, QStringLiteral("Cannot open file 1!"));
    EXPECT_EQ(first.owner, &m_window);
    EXPECT_EQ(m_boxes.requests()[1].text, QStringLiteral("Cannot open file 2!"));
    EXPECT_FALSE(m_button.isDown());
}

// A command's exception must not unwind the toolkit's signal code: the signal finishes
// (its other receivers still run) and the box follows once the click has been dispatched.
TEST_F(ApplicationTest, AFailingCommandEndsInTheBoxAfterItsSignalHasFinished) {
    struct Commands : QObject {
        void fail() { throw std::runtime_error("Failed to Save Stream"); }
    } commands;
    connectCommand(&m_button, &QPushButton::clicked, &commands, &Commands::fail);
    std::size_t boxesWhenNextReceiverRan = 99;
    QObject::connect(&m_button, &QPushButton::clicked,
                     [&] { boxesWhenNextReceiverRan = m_boxes.requests().size(); });
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_EQ(boxesWhenNextReceiverRan, 0u);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, QStringLiteral("Failed to Save Stream!"));
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_EQ(m_boxes.requests().size(), 2u);
}

TEST_F(ApplicationTest, ACommandRunOutsideAnyEventShowsItsErrorAtOnce) {
    Application::runCommand([] { throw std::runtime_error("Cannot create file x"); });
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, QStringLiteral("Cannot create file x!"));
}

// A message carries its path as the table takes paths (UTF-8 on Windows, where the ANSI
// code page would garble it): the box gives back the path the window had.
TEST_F(ApplicationTest, TheBoxShowsAPathInTheMessageAsTheWindowGaveIt) {
    const QString paths[] = {
        QStringLiteral(u"C:/Данные/LvlTypes.txt"),
        QStringLiteral(u"C:/データ/表格/LvlTypes.txt"),
        QStringLiteral(u"/tmp/Café/LvlTypes.txt"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const std::size_t before = m_boxes.requests().size();
        onClick(
            [bytes = toFilePath(path)] { throw std::runtime_error("Cannot open file " + bytes); });
        QTest::mouseClick(&m_button, Qt::LeftButton);
        m_button.disconnect();
        ASSERT_EQ(m_boxes.requests().size(), before + 1);
        EXPECT_EQ(m_boxes.requests().back().text.toStdString(),
                  QStringLiteral("Cannot open file %1!")
                      .arg(QDir::toNativeSeparators(path))
                      .toStdString());
    }
}

TEST_F(ApplicationTest, AnythingElseThrownGetsAGeneralText) {
    onClick([] { throw 42; });
    QTest::mouseClick(&m_button, Qt::LeftButton);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    // The general text goes through the same text rule as any message.
    EXPECT_EQ(m_boxes.requests()[0].text, QStringLiteral("An unknown error ended the command!"));
    EXPECT_EQ(m_boxes.requests()[0].icon, MessageBoxRequest::Icon::Error);
}

// What the standard library throws never shows its own text ("std::bad_alloc",
// "basic_string::_M_create"): each ends in a sentence of the program's.
TEST_F(ApplicationTest, LibraryErrorsShowAPlainSentenceNeverTheirOwnText) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* shown;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         "There was not enough memory to finish the command!"},
        {"a length error", [] { throw std::length_error("basic_string::_M_create"); },
         "An unknown error ended the command!"},
        {"an index out of range",
         [] { throw std::out_of_range("vector::_M_range_check: __n (which is 7)"); },
         "An unknown error ended the command!"},
        {"a system error",
         [] {
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         "An unknown error ended the command!"},
        {"a bad function call", [] { std::function<void()>()(); },
         "An unknown error ended the command!"},
    };
    std::size_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject::disconnect(&m_button, &QPushButton::clicked, nullptr, nullptr);
        onClick(c.fail);
        QTest::mouseClick(&m_button, Qt::LeftButton);
        ASSERT_EQ(m_boxes.requests().size(), ++shown);
        EXPECT_EQ(m_boxes.requests().back().text, QString::fromLatin1(c.shown));
        EXPECT_FALSE(m_boxes.requests().back().text.contains(QStringLiteral("std::")));
    }
}

TEST_F(ApplicationTest, AFailingTextRuleStillShowsTheMessage) {
    app().setErrorTextRule([](std::string_view) -> std::string { throw std::bad_alloc(); });
    onClick([] { throw std::runtime_error("Disk full"); });
    QTest::mouseClick(&m_button, Qt::LeftButton);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, QStringLiteral("Disk full"));
}

// An event handler of our own that fails is caught at the same place.
TEST_F(ApplicationTest, AFailingEventHandlerEndsInTheBoxToo) {
    struct Failing : QObject {
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User) {
                throw std::runtime_error("Failed to Load Stream");
            }
            return QObject::event(event);
        }
    } receiver;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, QStringLiteral("Failed to Load Stream!"));
}

TEST(ApplicationTitle, NamesTheProgramButLeavesCaptionsAlone) {
    EXPECT_EQ(app().title(), QStringLiteral("Quorvel"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quorvel"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvel Calc"));
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quorvel Calc"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel Calc"));
}

} // namespace
} // namespace quorvel::platform
