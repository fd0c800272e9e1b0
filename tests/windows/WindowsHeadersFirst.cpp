// <windows.h> before our headers: its MessageBox macro must not rename our class here
// (a renamed class would not link against the platform library).
#include "platform/MessageBox.h"
#include "tests/support/MessageBoxTestGuard.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace quorvel::platform {
namespace {

TEST(WindowsHeaders, OurMessageBoxWorksWhereWindowsHeadersCameFirst) {
    MessageBoxTestGuard boxes;
    MessageBoxRequest request;
    request.caption = QStringLiteral("Quorvel");
    request.text = QStringLiteral("Cannot open file C:/x.");
    MessageBox::show(request);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, request.text);
}

// Windows' own function keeps its name too.
TEST(WindowsHeaders, WindowsMessageBoxKeepsItsName) {
    int (*wide)(HWND, LPCWSTR, LPCWSTR, UINT) = &::MessageBox;
    EXPECT_NE(wide, nullptr);
}

} // namespace
} // namespace quorvel::platform
