#include "platform/Panel.h"

#include <QImage>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

using Bevel = Panel::Bevel;

struct PixelCase {
    const char* what;
    Bevel outer;
    Bevel inner;
    QPoint at;
    QPalette::ColorRole expected;
};

TEST(Panel, DrawsItsBevelsOnTheButtonFace) {
    const QPalette palette = Panel().palette();
    ASSERT_NE(palette.color(QPalette::Light), palette.color(QPalette::Dark));
    ASSERT_NE(palette.color(QPalette::Button), palette.color(QPalette::Light));
    ASSERT_NE(palette.color(QPalette::Button), palette.color(QPalette::Dark));

    // On a 20 x 10 panel: the outer bevel's corners, then the inner's, then the face.
    const PixelCase cases[] = {
        {"raised outer, lit top left", Bevel::Raised, Bevel::None, {0, 0}, QPalette::Light},
        {"raised outer, lit bottom left", Bevel::Raised, Bevel::None, {0, 9}, QPalette::Light},
        {"raised outer, shaded top right", Bevel::Raised, Bevel::None, {19, 0}, QPalette::Dark},
        {"raised outer, shaded bottom", Bevel::Raised, Bevel::None, {10, 9}, QPalette::Dark},
        {"raised outer, face inside", Bevel::Raised, Bevel::None, {1, 1}, QPalette::Button},
        {"lowered outer, shaded top", Bevel::Lowered, Bevel::Raised, {10, 0}, QPalette::Dark},
        {"lowered outer, lit right", Bevel::Lowered, Bevel::Raised, {19, 5}, QPalette::Light},
        {"raised inner, lit top left", Bevel::Lowered, Bevel::Raised, {1, 1}, QPalette::Light},
        {"raised inner, shaded bottom right",
         Bevel::Lowered,
         Bevel::Raised,
         {18, 8},
         QPalette::Dark},
        {"both bevels, face inside", Bevel::Lowered, Bevel::Raised, {2, 2}, QPalette::Button},
        {"no bevel, face at the edge", Bevel::None, Bevel::None, {0, 0}, QPalette::Button},
    };
    for (const PixelCase& c : cases) {
        Panel panel;
        panel.resize(20, 10);
        panel.setBevelOuter(c.outer);
        panel.setBevelInner(c.inner);
        const QImage image = panel.grab().toImage();
        EXPECT_EQ(image.pixelColor(c.at).name(), palette.color(c.expected).name()) << c.what;
    }
}

TEST(Panel, ANewPanelDrawsARaisedOuterBevelOnly) {
    Panel panel;
    panel.resize(20, 10);
    const QImage image = panel.grab().toImage();
    const QPalette& palette = panel.palette();
    EXPECT_EQ(image.pixelColor(0, 0).name(), palette.color(QPalette::Light).name());
    EXPECT_EQ(image.pixelColor(19, 9).name(), palette.color(QPalette::Dark).name());
    // No inner bevel: the face starts one pixel in.
    EXPECT_EQ(image.pixelColor(1, 1).name(), palette.color(QPalette::Button).name());
    EXPECT_EQ(image.pixelColor(18, 8).name(), palette.color(QPalette::Button).name());
}

} // namespace
} // namespace quorvel::platform
