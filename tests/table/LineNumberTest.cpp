#include "table/LineNumber.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

TEST(LineNumber, CountsUpAsTheNumbersWrittenOutAnew) {
    // Starts where a carry runs through many nines, and the largest number there is.
    for (const std::uint64_t start :
         {std::uint64_t{1}, std::uint64_t{8}, std::uint64_t{95}, std::uint64_t{999990},
          std::uint64_t{1999999999}, std::uint64_t{9999999999999999990u}}) {
        LineNumber number(start);
        for (std::uint64_t n = start; n < start + 20; ++n, number.next()) {
            ASSERT_EQ(number.text(), std::to_string(n)) << start;
        }
    }
    LineNumber last(UINT64_MAX);
    EXPECT_EQ(last.text(), "18446744073709551615");
    last.next();
    EXPECT_EQ(last.text(), "18446744073709551616");
}

} // namespace
} // namespace quorvel
