#pragma once

#include <gtest/gtest.h>
#include <string_view>

namespace quorvel::test {

// Passes when got is expected. Where they differ it tells where they first part (the
// byte, the line and column, a little of both texts around it) and their sizes, never the
// whole texts, which can run to megabytes:
//   EXPECT_TRUE(sameText(got, expected));
testing::AssertionResult sameText(std::string_view got, std::string_view expected);

} // namespace quorvel::test
