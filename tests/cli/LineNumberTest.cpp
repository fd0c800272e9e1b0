#include "cli/LineNumber.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

std::string printed(const LineNumber& number) {
    char text[LineNumber::Printed];
    return std::string(text, number.print(text));
}

TEST(LineNumber, CountsUpAsTheNumbersWrittenOutAnew) {
    // Starts where a carry runs through many nines, and the largest number there is.
    for (const std::uint64_t start :
         {std::uint64_t{1}, std::uint64_t{8}, std::uint64_t{95}, std::uint64_t{999990},
          std::uint64_t{1999999999}, std::uint64_t{9999999999999999990u}}) {
        LineNumber number(start);
        for (std::uint64_t n = start; n < start + 120; ++n, number.next()) {
            ASSERT_EQ(printed(number), std::to_string(n)) << start;
        }
    }
    LineNumber last(UINT64_MAX);
    EXPECT_EQ(printed(last), "18446744073709551615");
    last.next();
    EXPECT_EQ(printed(last), "18446744073709551616");
}

} // namespace
} // namespace quorvel
