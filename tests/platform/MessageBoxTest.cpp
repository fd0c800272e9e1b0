#include "platform/MessageBox.h"

#include "tests/support/MessageBoxTestGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quorvel::platform {
namespace {

const QString MeCaption = QStringLiteral(u"Me\uFF1F\uFF1F");

// Each guard keeps its own record: an inner one takes the boxes until it ends, then the
// outer one takes them again; with none left the real box shows (MessageBoxReal below).
TEST(MessageBoxTestGuards, RecordTheBoxesShownWhileTheyAreInForce) {
    QWidget owner;
    MessageBoxTestGuard outer;
    {
        MessageBoxTestGuard inner;
        MessageBox::show(
            {&owner, MeCaption, QStringLiteral("Inner"), MessageBoxRequest::Icon::None});
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0].owner, &owner);
        EXPECT_EQ(inner.requests()[0].text, QStringLiteral("Inner"));
        EXPECT_TRUE(outer.requests().empty());
    }
    MessageBox::show({nullptr, MeCaption, QStringLiteral("Outer"), MessageBoxRequest::Icon::Error});
    ASSERT_EQ(outer.requests().size(), 1u);
    EXPECT_EQ(outer.requests()[0].text, QStringLiteral("Outer"));
    EXPECT_EQ(outer.requests()[0].icon, MessageBoxRequest::Icon::Error);
}

// A question takes the answer the test set, is recorded apart from the boxes, and fails at
// once where no answer is set.
TEST(MessageBoxTestGuards, AnswerQuestionsAsTheTestSets) {
    MessageBoxTestGuard guard;
    const MessageBoxRequest question{nullptr, QStringLiteral("Quorvel"), QStringLiteral("Save?"),
                                     MessageBoxRequest::Icon::None};
    EXPECT_THROW(MessageBox::ask(question), std::logic_error);
    guard.setQuestionAnswer(true);
    EXPECT_TRUE(MessageBox::ask(question));
    guard.setQuestionAnswer(false);
    EXPECT_FALSE(MessageBox::ask(question));
    ASSERT_EQ(guard.questions().size(), 2u);
    EXPECT_EQ(guard.questions()[0].text, QStringLiteral("Save?"));
    EXPECT_TRUE(guard.requests().empty());
}

// What the real box looked like while it was up.
struct BoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    bool okOnly = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
};

BoxSeen showRealBox(const MessageBoxRequest& request) {
    BoxSeen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box on screen";
            return;
        }
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okOnly = box->standardButtons() == QMessageBox::Ok;
        seen.modality = box->windowModality();
        seen.parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox::show(request);
    return seen;
}

TEST(MessageBoxReal, IsAnOkBoxModalToTheProgram) {
    struct Case {
        MessageBoxRequest::Icon icon;
        QMessageBox::Icon shownIcon;
    };
    for (const Case c : {Case{MessageBoxRequest::Icon::None, QMessageBox::NoIcon},
                         Case{MessageBoxRequest::Icon::Error, QMessageBox::Critical}}) {
        QWidget owner;
        const BoxSeen seen = showRealBox({&owner, MeCaption, QStringLiteral("Note"), c.icon});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, MeCaption);
        EXPECT_EQ(seen.text, QStringLiteral("Note"));
        EXPECT_EQ(seen.icon, c.shownIcon);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_TRUE(seen.okOnly);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(seen.parent, &owner);
    }
}

// The real question box, answered inside its loop by a click on a button or by a key: what
// it showed, and what ask() gave.
struct QuestionSeen {
    bool shown = false;
    QString title;
    QString text;
    bool yesAndNoOnly = false;
    bool noIsDefault = false;
    bool noIsEscape = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    bool answer = false;
};

QuestionSeen askRealQuestion(const MessageBoxRequest& request,
                             const std::function<void(QMessageBox&)>& answer) {
    QuestionSeen seen;
    QTimer::singleShot(0, [&seen, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no question box on screen";
            return;
        }
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.yesAndNoOnly = box->standardButtons() == (QMessageBox::Yes | QMessageBox::No);
        seen.noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        seen.noIsEscape = box->escapeButton() == box->button(QMessageBox::No);
        seen.modality = box->windowModality();
        seen.parent = box->parentWidget();
        answer(*box);
    });
    seen.answer = MessageBox::ask(request);
    return seen;
}

TEST(MessageBoxReal, AQuestionIsAYesNoBoxWhoseDefaultAndEscapeAreNo) {
    struct Case {
        const char* way;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    };
    const Case cases[] = {
        {"Yes clicked", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
        {"No clicked", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        QWidget owner;
        const QuestionSeen seen = askRealQuestion({&owner, QStringLiteral("Quorvel"),
                                                   QStringLiteral("Save over those changes?"),
                                                   MessageBoxRequest::Icon::None},
                                                  c.answer);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("Quorvel"));
        EXPECT_EQ(seen.text, QStringLiteral("Save over those changes?"));
        EXPECT_TRUE(seen.yesAndNoOnly);
        EXPECT_TRUE(seen.noIsDefault);
        EXPECT_TRUE(seen.noIsEscape);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(seen.parent, &owner);
        EXPECT_EQ(seen.answer, c.yes);
    }
}

} // namespace
} // namespace quorvel::platform
