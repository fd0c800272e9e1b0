#include "platform/MessageBox.h"

#include "tests/support/MessageBoxTestGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace
} // namespace quorvel::platform
