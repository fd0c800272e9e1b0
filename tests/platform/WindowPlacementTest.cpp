#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

struct PlaceCase {
    const char* what;
    QRect frame;
    QPoint placed;
};

TEST(WindowPlacement, PlaceOnScreenKeepsAFittingPlaceAndMovesTheRestOntoTheScreen) {
    const QRect area(0, 0, 640, 512);
    const PlaceCase cases[] = {
        {"fits: stays", {20, 30, 595, 425}, {20, 30}},
        {"fits exactly at the corner", {45, 87, 595, 425}, {45, 87}},
        {"over the bottom edge: up", {195, 132, 595, 445}, {45, 67}},
        {"over the right edge only: left", {100, 10, 595, 425}, {45, 10}},
        {"above the top: down", {10, -30, 300, 200}, {10, 0}},
        {"left of the screen: right", {-50, 10, 300, 200}, {0, 10}},
        {"taller than the screen: top left kept in reach", {195, 132, 595, 900}, {45, 0}},
        {"larger both ways", {195, 132, 1200, 900}, {0, 0}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(WindowPlacement::placeOnScreen(c.frame, area), c.placed) << c.what;
    }
    // A second screen to the right: the same rule within its area.
    EXPECT_EQ(WindowPlacement::placeOnScreen({1300, 600, 595, 445}, {1280, 0, 640, 512}),
              QPoint(1300, 67));
}

} // namespace
} // namespace quorvel::platform
