// Our headers before <windows.h>: the later include must not turn the uses of our class
// into a name Windows made up.
#include "platform/MessageBox.h"
#include "tests/support/MessageBoxTestGuard.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace quorvel::platform {
namespace {

TEST(WindowsHeaders, OurMessageBoxWorksWhereWindowsHeadersCameLast) {
    MessageBoxTestGuard boxes;
    MessageBoxRequest request;
    request.text = QStringLiteral("Failed to Load Stream");
    MessageBox::show(request);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, request.text);
}

} // namespace
} // namespace quorvel::platform
