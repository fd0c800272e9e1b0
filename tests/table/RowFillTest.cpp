#include "table/RowFill.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// f1 TAB f2 TAB ... fn
std::string fieldsLine(int count) {
    std::string line;
    for (int i = 1; i <= count; ++i) {
        line += (i > 1 ? "\t" : "") + ("f" + std::to_string(i));
    }
    return line;
}

// Cells 1 to 36 as the fill leaves them.
std::vector<std::string> cellsOf(std::string_view line) {
    const RowFill row(0, line);
    std::vector<std::string> cells;
    for (int col = 1; col < CellGrid::ColCount; ++col) {
        cells.emplace_back(row.cell(col));
    }
    return cells;
}

// Cells 1 to 36 given the texts of 1 to 35 (the rest empty) and of cell 36.
std::vector<std::string> expected(std::vector<std::string> first, std::string last) {
    first.resize(35);
    first.push_back(std::move(last));
    return first;
}

std::vector<std::string> fields(int from, int to) {
    std::vector<std::string> texts;
    for (int i = from; i <= to; ++i) {
        texts.push_back("f" + std::to_string(i));
    }
    return texts;
}

struct FillCase {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
};

TEST(RowFill, CutsALineAtItsTabsIntoCells) {
    const std::string longField(5000, 'x');
    const FillCase cases[] = {
        {"empty line", "", expected({}, "")},
        {"1 field, no TAB", "whole line", expected({}, "whole line")},
        {"2 fields", "a\tb", expected({"a"}, "b")},
        {"20 fields", fieldsLine(20), expected(fields(1, 19), "f20")},
        {"35 fields", fieldsLine(35), expected(fields(1, 34), "f35")},
        {"36 fields, one per cell", fieldsLine(36), expected(fields(1, 35), "f36")},
        {"37 fields drop f36", fieldsLine(37), expected(fields(1, 35), "f37")},
        {"38 fields drop f36 and f37", fieldsLine(38), expected(fields(1, 35), "f38")},
        {"40 fields join the rest", fieldsLine(40), expected(fields(1, 35), "f38\tf39\tf40")},
        {"leading TAB", "\ta\tb", expected({"", "a"}, "b")},
        {"doubled TAB", "a\t\tb", expected({"a", ""}, "b")},
        {"trailing TAB, 36 fields", fieldsLine(35) + "\t", expected(fields(1, 35), "")},
        {"trailing TAB, 38 fields", fieldsLine(37) + "\t", expected(fields(1, 35), "")},
        {"trailing TAB, 39 fields", fieldsLine(38) + "\t", expected(fields(1, 35), "f38\t")},
        {"only TABs", std::string(40, '\t'), expected({}, "\t\t\t")},
        {"bytes unchanged", "\xe4\xf6\tO\t0 \t\r", expected({"\xe4\xf6", "O", "0 "}, "\r")},
        {"over 4096 characters", longField + "\tafter", expected({}, std::string(4096, 'x'))},
        {"TAB just past 4096", std::string(4095, 'y') + "z\tb",
         expected({}, std::string(4095, 'y') + "z")},
        {"TAB at 4096", std::string(4095, 'y') + "\tb", expected({std::string(4095, 'y')}, "")},
    };
    for (const FillCase& c : cases) {
        EXPECT_EQ(cellsOf(c.line), c.cells) << c.name;
    }
}

TEST(RowFill, ColumnZeroShowsTheLineNumberFromOne) {
    EXPECT_EQ(RowFill(0, "a\tb").cell(0), "1");
    EXPECT_EQ(RowFill(38, "").cell(0), "39");
    EXPECT_EQ(RowFill(1999999, "").cell(0), "2000000");
}

// The cut done the plain way, one character at a time, for cells 1 to 36.
std::vector<std::string> cutByHand(std::string_view line) {
    const std::string_view used = line.substr(0, RowFill::MaxLineLength);
    std::vector<std::string> cells(36);
    std::size_t rest = 0;
    for (int cut = 1; cut <= 37; ++cut) {
        const std::size_t tab = used.find('\t', rest);
        if (tab == std::string_view::npos) {
            break;
        }
        if (cut <= 35) {
            cells[static_cast<std::size_t>(cut - 1)] = used.substr(rest, tab - rest);
        }
        rest = tab + 1;
    }
    cells[35] = used.substr(rest);
    return cells;
}

TEST(RowFill, CutsRandomLinesAsTheCharacterByCharacterCut) {
    // Runs of TABs denser than one in two bytes, long fields and lines around 4096.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> fieldLength(0, 20);
    for (int i = 0; i < 5000; ++i) {
        std::string line;
        const int fields = static_cast<int>(random() % 60);
        const bool longLine = random() % 8 == 0;
        for (int field = 0; field < fields; ++field) {
            const int length =
                fieldLength(random) < 15 ? fieldLength(random) % 3 : fieldLength(random) * 10;
            line +=
                std::string(static_cast<std::size_t>(length), static_cast<char>('a' + field % 26));
            line += '\t';
        }
        if (longLine) {
            line = std::string(4090 - random() % 40, 'L') + "\t" + line;
        }
        ASSERT_EQ(cellsOf(line), cutByHand(line)) << line;
    }
}

} // namespace
} // namespace quorvel
