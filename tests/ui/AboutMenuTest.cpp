#include "tests/support/ModalRun.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>

namespace quorvel {
namespace {

// Help > About on the real main window, with the box made as start-up makes it.
class AboutMenuTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        m_box = new TAboutBox(m_form.get());
        m_form->setAboutBox(m_box);
    }

    // Chooses Help > About and runs whileModal inside the box's modal loop.
    void chooseAbout(const std::function<void()>& whileModal) {
        test::runWhileModal(
            *m_box, [this] { triggerAction("About1"); }, whileModal);
    }

    // Clicks Calc1 through the window system, where a modal box blocks the main window.
    void clickCalc1() {
        QPushButton* calc = button("Calc1");
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                          calc->mapTo(m_form.get(), calc->rect().center()));
    }

    TAboutBox* m_box = nullptr; // owned by the main window
};

TEST_F(AboutMenuTest, ShowsTheBoxModallyAndTheMainWindowTakesNoInput) {
    bool modal = false;
    bool visible = false;
    QString editWhileModal = QStringLiteral("unread");
    chooseAbout([&] {
        modal = QApplication::activeModalWidget() == m_box;
        visible = m_box->isVisible() && m_box->isWindow();
        // Calc by its shortcut and by its button, both through the window system.
        QTest::keyClick(m_form->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        clickCalc1();
        editWhileModal = edit1()->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(modal);
    EXPECT_TRUE(visible);
    EXPECT_EQ(editWhileModal, QString());
    EXPECT_FALSE(m_box->isVisible());

    // Once the box is gone the same click and the same key compute the empty grid's mask.
    clickCalc1();
    EXPECT_EQ(edit1()->text(), "-1");
    edit1()->clear();
    waitUntilActive();
    QTest::keyClick(m_form->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(edit1()->text(), "-1");
}

TEST_F(AboutMenuTest, FirstShowingIsCentredOnTheMainWindowsScreen) {
    QPoint position;
    QSize frame;
    chooseAbout([&] {
        position = m_box->pos();
        frame = m_box->frameGeometry().size();
    });
    const QRect screen = m_form->screen()->geometry();
    const QPoint centred(std::max(0, (screen.width() - frame.width()) / 2),
                         std::max(0, (screen.height() - frame.height()) / 2));
    EXPECT_EQ(position, screen.topLeft() + centred);
}

TEST_F(AboutMenuTest, SecondShowingOpensWhereTheFirstWasLeft) {
    const QPoint moved = m_form->screen()->geometry().topLeft() + QPoint(23, 57);
    chooseAbout([&] {
        m_box->move(moved);
        m_box->close();
    });
    // The main window moving in between does not carry the box along.
    m_form->move(m_form->pos() + QPoint(40, 30));
    QPoint reopenedAt;
    chooseAbout([&] { reopenedAt = m_box->pos(); });
    EXPECT_EQ(reopenedAt, moved);
}

} // namespace
} // namespace quorvel
