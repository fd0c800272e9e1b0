#include "table/RowMask.h"

#include "table/CellGrid.h"
#include "table/RowFill.h"

#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

constexpr int Row = 5;

// A grid row whose mask columns 3 to 34 (and 35) hold "0", except the given ones.
CellGrid zerosExcept(std::initializer_list<std::pair<int, const char*>> cells) {
    CellGrid grid;
    for (int col = 3; col <= 35; ++col) {
        grid.setCell(col, Row, "0");
    }
    for (const auto& [col, text] : cells) {
        grid.setCell(col, Row, text);
    }
    return grid;
}

struct MaskCase {
    const char* name;
    CellGrid grid;
    std::int32_t mask;
};

TEST(RowMask, SetsABitForEveryCellThatIsNotExactlyZero) {
    const MaskCase cases[] = {
        {"all zero", zerosExcept({}), 0},
        {"column 3 is bit 0", zerosExcept({{3, "1"}}), 1},
        {"column 4 is bit 1", zerosExcept({{4, "1"}}), 2},
        {"column 20 is bit 17", zerosExcept({{20, "x"}}), 1 << 17},
        {"column 34 is bit 31, negative", zerosExcept({{34, "1"}}), INT32_MIN},
        {"empty cell counts as set", zerosExcept({{3, ""}}), 1},
        {"two zeros", zerosExcept({{3, "00"}}), 1},
        {"zero and a space after", zerosExcept({{4, "0 "}}), 2},
        {"space and a zero", zerosExcept({{4, " 0"}}), 2},
        {"capital O", zerosExcept({{5, "O"}}), 4},
        {"columns 0 to 2 and 36 play no part",
         zerosExcept({{0, "x"}, {1, "x"}, {2, "x"}, {36, "x"}}), 0},
        {"empty row", CellGrid(), -1},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(RowMask(c.grid, Row), c.mask) << c.name;
    }
}

TEST(RowMask, ZeroCellWithTrailingNulIsSet) {
    CellGrid grid = zerosExcept({});
    grid.setCell(3, Row, std::string("0\0", 2));
    EXPECT_EQ(RowMask(grid, Row), 1);
}

TEST(RowMask, ColumnThirtyFiveNeverCounts) {
    for (const char* text : {"0", "1", "", "anything"}) {
        CellGrid grid = zerosExcept({{35, text}, {7, "1"}});
        EXPECT_EQ(RowMask(grid, Row), 16) << text;
        CellGrid empty;
        empty.setCell(35, Row, text);
        EXPECT_EQ(RowMask(empty, Row), -1) << text;
    }
}

TEST(RowMask, GivesTheSameForAFilledRowAsForTheGrid) {
    std::string line = "1\tname\t2";
    for (int col = 3; col <= 36; ++col) {
        line += col % 3 == 0 ? "\t0" : col % 3 == 1 ? "\t1" : "\t00";
    }
    const RowFill fill(Row, line);
    CellGrid grid;
    for (int col = 0; col < CellGrid::ColCount; ++col) {
        grid.setCell(col, Row, std::string(fill.cell(col)));
    }
    EXPECT_EQ(RowMask(fill), RowMask(grid, Row));
    EXPECT_EQ(RowMask(RowFill(0, "")), -1);
}

// The mask as it is defined: the digit text of columns 35 down to 3, read by BinToInt.
std::int32_t maskByDigitText(const RowFill& row) {
    std::string digits;
    for (int col = 35; col >= 3; --col) {
        digits += row.cell(col) == "0" ? '0' : '1';
    }
    return BinToInt(digits);
}

// A line of random fields drawn from cells that are, or only look like, "0".
std::string randomLine(std::mt19937& random) {
    static const char* const texts[] = {"0", "0", "1", "", "00", "0 ", " 0", "O", "10", "x0"};
    std::uniform_int_distribution<int> fieldCount(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(texts) - 1);
    std::string line;
    for (int field = fieldCount(random); field > 0; --field) {
        line += texts[pick(random)];
        line += '\t';
    }
    if (random() % 2 != 0 && !line.empty()) {
        line.pop_back();
    }
    return line;
}

TEST(RowMask, EqualsBinToIntOfTheCellsDigitText) {
    std::vector<std::string> lines = {"", "a\tb\t2", std::string(40, '\t')};
    for (int zeroCol = 3; zeroCol <= 36; ++zeroCol) {
        std::string line = "1\tname\t2";
        for (int col = 3; col <= 36; ++col) {
            line += col == zeroCol ? "\t1" : "\t0";
        }
        lines.push_back(line);
    }
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i) {
        lines.push_back(randomLine(random));
    }
    for (const std::string& line : lines) {
        const RowFill row(0, line);
        ASSERT_EQ(RowMask(row), maskByDigitText(row)) << line;
        CellGrid grid;
        for (int col = 0; col < CellGrid::ColCount; ++col) {
            grid.setCell(col, Row, std::string(row.cell(col)));
        }
        ASSERT_EQ(RowMask(grid, Row), maskByDigitText(row)) << line;
    }
}

struct BinCase {
    std::string digits;
    std::int32_t value;
};

TEST(BinToInt, ReadsBinaryDigitsAndWrapsModulo2To32) {
    const BinCase cases[] = {
        {"", 0},
        {"0", 0},
        {"1", 1},
        {"10", 2},
        {"0101", 5},
        {std::string(32, '1'), -1},
        {"1" + std::string(31, '0'), INT32_MIN},
        {"1" + std::string(32, '0'), 0}, // the 33rd digit from the right weighs 2^32
        {"1" + std::string(32, '1'), -1},
        {"2", 2}, // other characters count as code - 48
        {"21", 5},
        {"/", -1},                          // 47 - 48
        {std::string(1, '\xff'), 255 - 48}, // codes count as unsigned
        {std::string(40, '\xff'), -207},    // 207 x (2^40 - 1) wraps to -207
    };
    for (const BinCase& c : cases) {
        EXPECT_EQ(BinToInt(c.digits), c.value) << c.digits;
    }
}

} // namespace
} // namespace quorvel
