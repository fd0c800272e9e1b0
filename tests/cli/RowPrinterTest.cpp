#include "cli/RowPrinter.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

std::string printedMask(std::int32_t mask) {
    char text[11 + RowPrinter::Slack];
    return std::string(text, RowPrinter::printMask(mask, text));
}

std::string toChars(std::int32_t value) {
    char text[16];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(RowPrinter, PrintsMasksAsToCharsDoes) {
    // Every length of digits at its edges, both signs, and many at random.
    std::vector<std::int32_t> values = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()};
    for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(near));
            values.push_back(static_cast<std::int32_t>(-near));
        }
    }
    std::mt19937 random(77);
    for (int i = 0; i < 200000; ++i) {
        // Masks of every length: a random bit count of random bits.
        values.push_back(static_cast<std::int32_t>(random() >> (random() % 32)));
        values.push_back(static_cast<std::int32_t>(~(random() >> (random() % 32))));
    }
    for (const std::int32_t value : values) {
        ASSERT_EQ(printedMask(value), toChars(value)) << value;
    }
}

TEST(RowPrinter, PrintsLineTabNameTabMaskNumberedOn) {
    // Names of every length around the width copied at once, near the text's end too.
    std::string text;
    std::vector<MaskScan::Row> rows;
    for (std::uint32_t length = 0; length <= 40; ++length) {
        rows.push_back({text.size(), length, static_cast<std::int32_t>(length) - 20});
        text += std::string(length, static_cast<char>('a' + length % 26)) + "\tmore\r\n";
    }
    for (std::uint32_t length = 0; length <= 40; ++length) {
        rows.push_back({text.size() - length, length, -1}); // ends at the text's end
    }
    // The text on the heap at its own size, so that a read past it shows.
    const auto owned = std::make_unique<char[]>(text.size());
    std::memcpy(owned.get(), text.data(), text.size());
    const std::string_view held(owned.get(), text.size());

    std::string expected;
    std::uint64_t number = 99990;
    for (const MaskScan::Row& row : rows) {
        expected += std::to_string(number++) + '\t' +
                    std::string(held.substr(row.begin, row.nameLength)) + '\t' +
                    std::to_string(row.mask) + '\n';
    }
    std::vector<char> out(expected.size() + RowPrinter::Slack);
    RowPrinter printer(held, 99989);
    printer.skip();
    char* at = out.data();
    for (const MaskScan::Row& row : rows) {
        at = printer.print(row, at);
    }
    EXPECT_EQ(std::string(out.data(), at), expected);
}

} // namespace
} // namespace quorvel
