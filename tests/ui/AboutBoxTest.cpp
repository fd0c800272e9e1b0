#include "platform/JpegImage.h"
#include "platform/JpegPicture.h"
#include "platform/Panel.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/ModalRun.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using platform::Panel;

class AboutBoxTest : public ::testing::Test {
protected:
    // A control of the box, found from outside by its name on the form.
    template <class Control> Control* control(const char* name) const {
        auto* found = box.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int scaled(int pixels) const { return box.formLayout().scaled(pixels); }
    QRect scaled(QRect rect) const { return box.formLayout().scaled(rect); }

    TAboutBox box;
};

TEST_F(AboutBoxTest, IsAHiddenFixedDialogWindowCaptionedAbout) {
    EXPECT_EQ(box.objectName(), "AboutBox");
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.isWindow());

    const QSize client = box.formLayout().scaled(QSize(298, 213));
    EXPECT_EQ(box.minimumSize(), client);
    EXPECT_EQ(box.maximumSize(), client);
    EXPECT_EQ(box.size(), client);

    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    EXPECT_EQ(box.font().family(), "MS Sans Serif");
    EXPECT_EQ(box.font().pixelSize(), 11);
    EXPECT_EQ(box.palette().color(QPalette::Window), box.palette().color(QPalette::Button));
}

struct PlaceCase {
    const char* name;
    const char* parent;
    QRect design;
};

TEST_F(AboutBoxTest, PanelPictureAndButtonSitWhereTheFormPutsThem) {
    const PlaceCase cases[] = {
        {"Panel1", "AboutBox", {8, 8, 281, 161}},
        {"ProgramIcon", "Panel1", {8, 8, 81, 137}},
        {"OKButton", "AboutBox", {111, 180, 75, 25}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* control = box.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), c.parent);
        EXPECT_EQ(control->geometry(), scaled(c.design));
    }
    EXPECT_EQ(control<Panel>("Panel1")->bevelOuter(), Panel::Bevel::Lowered);
    EXPECT_EQ(control<Panel>("Panel1")->bevelInner(), Panel::Bevel::Raised);
    EXPECT_EQ(control<QPushButton>("OKButton")->text(), "OK");
    EXPECT_TRUE(control<QPushButton>("OKButton")->isDefault());
}

struct LabelCase {
    const char* name;
    const char* caption;
    int pixelSize;
    QPoint design;
};

const LabelCase LabelCases[] = {
    {"ProductName", "Quorvel Calc", 16, {120, 8}},
    {"Version", "Version 2.0Alpha", 16, {112, 32}},
    {"Comments",
     "Just move the cursor to a field and press Calc Quorvel, and you  will got the Quorvel "
     "easily",
     13,
     {104, 56}},
};

TEST_F(AboutBoxTest, LabelsShowTheirCaptionsInComicSansAtTheirPlaces) {
    for (const LabelCase& c : LabelCases) {
        SCOPED_TRACE(c.name);
        const auto* label = box.findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), control<Panel>("Panel1"));
        EXPECT_EQ(label->text(), c.caption);
        EXPECT_EQ(label->font().family(), "Comic Sans MS");
        EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(label->pos(), QPoint(scaled(c.design.x()), scaled(c.design.y())));
    }
}

TEST_F(AboutBoxTest, OneLineLabelsTakeTheSizeOfTheirCaption) {
    for (QLabel* label : {control<QLabel>("ProductName"), control<QLabel>("Version")}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->size(), label->sizeHint());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), metrics.height());
    }
}

TEST_F(AboutBoxTest, CommentsWrapAtWordsWithinTheirWidthAndTakeTheHeightOfTheLines) {
    QLabel* comments = control<QLabel>("Comments");
    const int width = scaled(153);
    EXPECT_TRUE(comments->wordWrap());
    EXPECT_EQ(comments->width(), width);
    EXPECT_EQ(comments->height(), comments->heightForWidth(width));

    QTextLayout layout(comments->text(), comments->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        EXPECT_LE(line.naturalTextWidth(), width);
        ++lines;
    }
    layout.endLayout();
    EXPECT_GE(lines, 2);
    EXPECT_GE(comments->height(), lines * QFontMetrics(comments->font()).lineSpacing() - 1);
}

TEST_F(AboutBoxTest, LabelsNeitherOverlapNorLeaveThePanel) {
    const QRect panel = control<Panel>("Panel1")->rect();
    const QRect picture = control<platform::JpegPicture>("ProgramIcon")->geometry();
    const QLabel* labels[] = {control<QLabel>("ProductName"), control<QLabel>("Version"),
                              control<QLabel>("Comments")};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        SCOPED_TRACE(labels[i]->objectName().toStdString());
        EXPECT_TRUE(panel.contains(labels[i]->geometry()));
        EXPECT_FALSE(picture.intersects(labels[i]->geometry()));
        for (std::size_t j = i + 1; j < std::size(labels); ++j) {
            EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                << labels[j]->objectName().toStdString();
        }
    }
}

TEST_F(AboutBoxTest, EmbeddedPictureIsThePortraitJpeg) {
    QFile file(QStringLiteral(":/about.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage decoded = platform::JpegImage::decode(file.readAll());
    EXPECT_EQ(decoded.size(), QSize(300, 563));
    EXPECT_EQ(control<platform::JpegPicture>("ProgramIcon")->image().size(), QSize(300, 563));
}

TEST_F(AboutBoxTest, AScreenReaderReadsThePictureAndTheTexts) {
    const AccessibleEvents listening;
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(control<platform::JpegPicture>("ProgramIcon"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name),
              QStringLiteral("A tower of coloured level tiles under a night sky, one row lit up"));
    for (const char* name : {"ProductName", "Version", "Comments"}) {
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(control<QLabel>(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(QAccessible::Name), control<QLabel>(name)->text()) << name;
    }
}

TEST_F(AboutBoxTest, OpeningItSaysTheProductTheVersionAndThePicture) {
    const AccessibleEvents listening;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A screen reader says the dialog's name as the dialog shows, with its longer texts.
    const auto shown = listening.of(QAccessible::ObjectShow);
    const auto ofTheBox = std::find_if(shown.begin(), shown.end(),
                                       [this](const auto& e) { return e.object == &box; });
    ASSERT_NE(ofTheBox, shown.end());
    EXPECT_EQ(ofTheBox->role, QAccessible::Dialog);
    EXPECT_EQ(ofTheBox->name,
              QStringLiteral("About Quorvel Calc, Version 2.0Alpha, picture: A tower of coloured "
                             "level tiles under a night sky, one row lit up"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About")) << "the caption stays as it is";
    box.hide();
}

TEST_F(AboutBoxTest, PictureFillsItsWholeBoxStretched) {
    platform::JpegPicture* picture = control<platform::JpegPicture>("ProgramIcon");
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), picture->size());
    const QImage expected =
        picture->image()
            .scaled(picture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const int right = shown.width() - 1;
    const int bottom = shown.height() - 1;
    for (const QPoint at : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                            QPoint(right, bottom), QPoint(right / 2, bottom / 2)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        const QColor got = shown.pixelColor(at);
        const QColor want = expected.pixelColor(at);
        EXPECT_NEAR(got.red(), want.red(), 40);
        EXPECT_NEAR(got.green(), want.green(), 40);
        EXPECT_NEAR(got.blue(), want.blue(), 40);
    }
}

// What the box looked like while it was up, read from inside its modal loop.
struct Seen {
    bool modal = false;
    bool okHasFocus = false;
    bool openAfterKey = false;
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    bool closes;
};

TEST_F(AboutBoxTest, OnlyEnterAndSpaceCloseItFromTheKeyboard) {
    const KeyCase cases[] = {
        {"Esc", Qt::Key_Escape, false},
        {"Return", Qt::Key_Return, true},
        {"Enter", Qt::Key_Enter, true},
        {"Space", Qt::Key_Space, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        const int result = test::runModal(box, [&] {
            seen.modal = QApplication::activeModalWidget() == &box;
            seen.okHasFocus = QApplication::focusWidget() == control<QPushButton>("OKButton");
            QTest::keyClick(QApplication::focusWidget(), c.key);
            seen.openAfterKey = box.isVisible();
        });
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.okHasFocus);
        EXPECT_EQ(seen.openAfterKey, !c.closes);
        if (c.closes) {
            EXPECT_EQ(result, QDialog::Accepted);
        }
        EXPECT_FALSE(box.isVisible());
    }
}

TEST_F(AboutBoxTest, TheFrameClosesItAndClosingOnlyHidesIt) {
    QPointer<TAboutBox> alive(&box);
    bool closed = false;
    test::runModal(box, [&] {
        box.close();
        closed = !box.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(alive.isNull());
    EXPECT_FALSE(box.testAttribute(Qt::WA_DeleteOnClose));
}

} // namespace
} // namespace quorvel
