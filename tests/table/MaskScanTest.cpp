#include "table/scan/MaskScan.h"

#include "table/RowFill.h"
#include "table/RowMask.h"
#include "tests/support/TestText.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Way = MaskScan::Way;

// The ways this processor has; the baseline is always among them.
std::vector<Way> ways() {
    std::vector<Way> all;
    for (const Way way : {Way::Baseline, Way::Wide, Way::WideGathering}) {
        if (MaskScan::has(way)) {
            all.push_back(way);
        }
    }
    return all;
}

const char* nameOf(Way way) {
    switch (way) {
    case Way::Baseline:
        return "baseline";
    case Way::Wide:
        return "wide";
    case Way::WideGathering:
        return "wide, gathering";
    }
    return "?";
}

// The rows as the grid fills them: the lines split the plain way (CR LF, CR or LF end
// one, a break at the very end starts none), each cut by RowFill and masked by RowMask.
std::vector<MaskScan::Row> rowsOfTheGrid(std::string_view text, std::size_t& end) {
    std::vector<MaskScan::Row> rows;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n", begin), text.size());
        const RowFill fill(rows.size(), text.substr(begin, lineEnd - begin));
        rows.push_back({begin, static_cast<std::uint32_t>(fill.cell(1).size()), RowMask(fill)});
        begin = lineEnd == text.size() ? lineEnd
                                       : lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
    end = begin;
    return rows;
}

// Every line of text scanned, rowsAtOnce at a time; end is where the scan stopped.
std::vector<MaskScan::Row> scanned(std::string_view text, Way way, std::size_t rowsAtOnce,
                                   std::size_t& end) {
    std::vector<MaskScan::Row> rows;
    std::vector<MaskScan::Row> some(rowsAtOnce);
    std::size_t from = 0;
    while (from < text.size()) {
        const MaskScan::Scanned got = MaskScan::scan(text, from, text.size(), some, way);
        EXPECT_GT(got.rows, 0u);
        if (got.rows == 0) {
            break;
        }
        rows.insert(rows.end(), some.begin(), some.begin() + static_cast<long>(got.rows));
        from = got.next;
    }
    end = from;
    return rows;
}

// Checks the scan of text in every way against the grid's rows. The text lies on the
// heap at its own size, so that a read past it shows.
void expectScannedAsTheGridFills(const std::string& text, const std::string& name) {
    const auto owned = std::make_unique<char[]>(std::max<std::size_t>(text.size(), 1));
    std::memcpy(owned.get(), text.data(), text.size());
    const std::string_view held(owned.get(), text.size());
    std::size_t gridEnd = 0;
    const std::vector<MaskScan::Row> expected = rowsOfTheGrid(held, gridEnd);
    for (const Way way : ways()) {
        for (const std::size_t rowsAtOnce : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
            std::size_t end = 0;
            const std::vector<MaskScan::Row> rows = scanned(held, way, rowsAtOnce, end);
            ASSERT_EQ(rows.size(), expected.size()) << name << ", " << nameOf(way);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].begin, expected[i].begin)
                    << name << ", " << nameOf(way) << ", line " << i;
                EXPECT_EQ(rows[i].nameLength, expected[i].nameLength)
                    << name << ", " << nameOf(way) << ", line " << i;
                EXPECT_EQ(rows[i].mask, expected[i].mask)
                    << name << ", " << nameOf(way) << ", line " << i;
            }
            EXPECT_EQ(end, gridEnd) << name << ", " << nameOf(way);
        }
    }
}

// A line of n TABs: a name, then "0" in every cell.
std::string zerosLine(int tabs) {
    return "name" + test::repeat("\t0", static_cast<std::size_t>(tabs));
}

struct ScanCase {
    const char* name;
    std::string text;
};

TEST(MaskScan, GivesTheNameAndMaskOfEveryLineAsTheGridFillsIt) {
    const std::string x4094(4094, 'x');
    const ScanCase cases[] = {
        {"no text", ""},
        {"no TAB", "no tab at all"},
        {"an empty line of each break", "\r\n\n\r\r\r\n\n"},
        {"a TAB first", "\t0\t0\t0"},
        {"TAB at 4095", std::string(4095, 'a') + "\t0\t0\r\nnext\t0"},
        {"TAB at 4096", std::string(4096, 'a') + "\t0\t0\r\nnext\t0"},
        {"TAB at 4097", std::string(4097, 'a') + "\t0\t0\r\nnext\t0"},
        {"33 TABs", zerosLine(33) + "\r\n" + zerosLine(33)},
        {"34 TABs", zerosLine(34) + "\r\n" + zerosLine(34)},
        {"35 TABs", zerosLine(35) + "\n" + zerosLine(35)},
        {"36 TABs", zerosLine(36) + "\r" + zerosLine(36)},
        {"37 TABs", zerosLine(37) + "\r\n" + zerosLine(37) + "\t"},
        {"38 TABs", zerosLine(38) + "\r\n" + zerosLine(38) + "\r\n"},
        {"32 TABs and one after the break", zerosLine(32) + "\n\t0\t0"},
        {"a 0 before TAB 33 at the end", zerosLine(32) + "\t1\t0"},
        {"a \"0\" cell ended by the last TAB used", "a\tb\t" + std::string(4089, 'x') + "\t0\t1"},
        {"a \"0\" at the end of the used part", "a\tb\t" + std::string(4090, 'x') + "\t0\t1"},
        {"a TAB at the end of the used part", "a\tb\t" + std::string(4091, 'x') + "\t0\t1"},
        {"a \"0\" at the end of the text", "a\tb\t0"},
        {"a \"0\" cell at the end of the text", "a\tb\t0\t"},
        {"CR in the first 4096", "a\t0\t0\rb\t1\t0"},
        {"LF in the first 4096", "a\t0\t0\nb\t1\t0"},
        {"CR LF in the first 4096", "a\t0\t0\r\nb\t1\t0"},
        {"CR at 4095, LF at 4096", std::string(4095, 'y') + "\r\n\t0\t0"},
        {"CR LF at 4096", std::string(4096, 'y') + "\r\n\t0\t0"},
        {"LF at 4097", std::string(4097, 'y') + "\n\t0\t0"},
        {"CR LF past the first 4096", "n\t0\t0" + x4094 + "\t0\t0\r\nnext\t0\t0"},
        {"a lone CR past the first 4096", "n\t0" + x4094 + "\r\t0\t0"},
        {"no break past the first 4096", "n\t0\t0" + x4094 + x4094},
        {"NUL bytes", std::string("n\0m\t0\0\t0\t\0\t0\r\n\0\t0", 17)},
        {"breaks at the stretches' ends",
         std::string(61, 'a') + "\n" + std::string(62, 'b') + "\r\n" + std::string(63, 'c') + "\r" +
             std::string(64, '\t') + "\n" + test::repeat("\t0", 32) + "\r\n"},
        {"TABs across the stretches' ends", test::repeat("\t0", 40) + "\r\n" +
                                                test::repeat("\t\t0", 30) + "\n" +
                                                std::string(60, 'x') + test::repeat("\t0", 34)},
        {"a line of 5000 TABs", std::string(5000, '\t') + "\r\n" + zerosLine(33)},
        {"TABs up to a break", std::string(40, '\t') + "\n\t\t" + std::string(70, '\t') + "\n" +
                                   std::string(4095, '\t') + "\r" + std::string(4096, '\t') + "\r"},
        {"a \"0\" before a break", "x\t0\t\n0\t\r\n\t0\r\t0\t"},
    };
    for (const ScanCase& c : cases) {
        expectScannedAsTheGridFills(c.text, c.name);
        // The same behind another line, and before another: read in place, not at the
        // text's end.
        expectScannedAsTheGridFills("first\t0\t0\r\n" + c.text + "\r\nlast\t0\t0", c.name);
    }
}

TEST(MaskScan, TheMaskReadsCellsThreeToThirtyFour) {
    // Cells 3 to 34 "0" but for those named; cell 35 and the rest play no part.
    auto line = [](std::initializer_list<int> setCells) {
        std::string text = "name\tdesc";
        for (int cell = 3; cell <= 36; ++cell) {
            const bool set = std::find(setCells.begin(), setCells.end(), cell) != setCells.end();
            text += set ? "\t1" : "\t0";
        }
        return text;
    };
    const std::pair<std::string, std::int32_t> cases[] = {
        {line({}), 0},
        {line({3}), 1},
        {line({4}), 2},
        {line({34}), INT32_MIN},
        {line({35, 36}), 0},
        {"name\tdesc\t0\t0", -2}, // the last field goes to cell 36, cells 4 to
                                  // 34 are empty
        {"name\r\n", -1},
    };
    for (const Way way : ways()) {
        for (const auto& [text, mask] : cases) {
            std::vector<MaskScan::Row> rows(1);
            EXPECT_EQ(MaskScan::scan(text, 0, text.size(), rows, way).rows, 1u);
            EXPECT_EQ(rows[0].mask, mask) << text << ", " << nameOf(way);
            EXPECT_EQ(rows[0].nameLength, text.find('\t') == text.npos ? 0u : 4u) << text;
        }
    }
}

TEST(MaskScan, OnlyTheLinesThatBeginBeforeTheEndAreScanned) {
    const std::string text = "a\t0\r\nb\t0\r\nc\t0";
    std::vector<MaskScan::Row> rows(8);
    for (const Way way : ways()) {
        // A line that begins before to is scanned whole; the next one is not.
        const MaskScan::Scanned got = MaskScan::scan(text, 0, 6, rows, way);
        EXPECT_EQ(got.rows, 2u) << nameOf(way);
        EXPECT_EQ(got.next, 10u) << nameOf(way);
        EXPECT_EQ(MaskScan::scan(text, 5, 5, rows, way).rows, 0u) << nameOf(way);
    }
}

TEST(MaskScan, ScansRandomTextsAsTheGridFillsThem) {
    // Texts dense in TABs, "0"s and breaks, with lines around 4096 characters.
    std::mt19937 random(1234);
    const std::string pieces[] = {"\t", "0",  "\t0", "\t0\t", "x",
                                  "00", "\r", "\n",  "\r\n",  std::string(1, '\0')};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 300);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
            if (random() % 200 == 0) {
                text += std::string(4000 + random() % 200, 'L');
            }
        }
        expectScannedAsTheGridFills(text, "random text " + std::to_string(round));
    }
}

} // namespace
} // namespace quorvel
