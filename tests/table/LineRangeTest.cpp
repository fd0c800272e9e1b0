#include "table/scan/LineRange.h"

#include "table/LineSplitter.h"
#include "table/RowMask.h"
#include "table/TableDocument.h"
#include "table/TextBuffer.h"
#include "table/files/TableError.h"
#include "table/scan/MaskScan.h"
#include "table/scan/TableBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::TempDir;

// The lines of a loaded text as far as a row reads them.
std::vector<std::string> headsOf(const TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
        lines.emplace_back(buffer.line(i).substr(0, RowFill::MaxLineLength));
    }
    return lines;
}

// Every line of the file, read range by range, both as lines and as the batch command's
// rows; checks that each range counts the lines it hands out, and that the rows are
// those of its lines.
std::vector<std::string> linesRead(const std::string& path, std::size_t rangeSize) {
    const TableBytes bytes(path);
    LineRange range;
    std::vector<std::string> lines;
    for (std::uint64_t begin = 0; begin < bytes.size(); begin += rangeSize) {
        range.read(bytes, begin, std::min<std::uint64_t>(begin + rangeSize, bytes.size()));
        const std::size_t before = lines.size();
        std::vector<std::size_t> starts;
        range.forEachLine([&](std::string_view line) {
            lines.emplace_back(line);
            starts.push_back(static_cast<std::size_t>(line.data() - range.text().data()));
        });
        EXPECT_EQ(lines.size() - before, range.lineCount()) << "range at " << begin;
        std::vector<MaskScan::Row> rows(3);
        std::size_t i = 0;
        for (std::size_t from = range.firstStart(); from < range.to();) {
            const MaskScan::Scanned scanned = MaskScan::scan(range.text(), from, range.to(), rows);
            EXPECT_EQ(scanned.rows + range.countLinesFrom(scanned.next),
                      range.countLinesFrom(from));
            for (std::size_t r = 0; r < scanned.rows && i < starts.size(); ++r, ++i) {
                const RowFill fill(0, lines[before + i]);
                EXPECT_EQ(rows[r].begin, starts[i]) << "row " << before + i;
                EXPECT_EQ(rows[r].nameLength, fill.cell(1).size()) << "row " << before + i;
                EXPECT_EQ(rows[r].mask, RowMask(fill)) << "row " << before + i;
            }
            from = scanned.next;
        }
        EXPECT_EQ(i, starts.size()) << "rows of the range at " << begin;
    }
    return lines;
}

struct Fixture {
    const char* name;
    std::string content;
};

// Texts whose breaks fall on every offset of small ranges.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"empty", ""},
        {"only a break", "\r\n"},
        {"CR LF lines", "Name\tDesc\r\na\t0\r\nb\t1\r\n"},
        {"lone CRs", "a\rb\r\rc\r"},
        {"lone LFs and empty lines", "\n\na\n\nb\n\n"},
        {"mixed", "a\r\nb\nc\rd\n\re\r\r\nf"},
        {"CR at the very end after CR LF", "a\r\n\r"},
        {"final line without break", "one\r\ntwo\tthree"},
        {"NUL bytes", std::string("a\0b\r\n\0\r\0\n", 10)},
        {"a line over 4096", "t\r\n" + std::string(5000, 'x') + "\tend\r\nnext"},
        {"a line of 4096 and one of 4097",
         std::string(4096, 'y') + "\r\n" + std::string(4097, 'z') + "\r\nlast"},
        {"a long line of TABs", "t\n" + std::string(9000, '\t') + "\r\n\t0\t0"},
        {"RTF lookalike later", "x{\\rtf1 not at the start}\r\n"},
        {"shorter than the RTF mark", "{\\rt"},
    };
    return all;
}

TEST(LineRange, GivesTheLinesOfTheWholeTextForEveryRangeSize) {
    TempDir dir;
    for (const Fixture& fixture : fixtures()) {
        const std::string path = dir.file("table.txt");
        TempDir::write(path, fixture.content);
        const std::vector<std::string> expected = headsOf(TextBuffer::fromText(fixture.content));
        for (std::size_t rangeSize = 1; rangeSize <= 17; ++rangeSize) {
            EXPECT_EQ(linesRead(path, rangeSize), expected)
                << fixture.name << ", ranges of " << rangeSize;
        }
        for (const std::size_t rangeSize :
             {std::size_t{4095}, std::size_t{4097}, std::size_t{1} << 16}) {
            EXPECT_EQ(linesRead(path, rangeSize), expected) << fixture.name << ", " << rangeSize;
        }
    }
}

TEST(LineRange, ReadsAnRtfDocumentAsLoadDoes) {
    TempDir dir;
    const std::string path = dir.file("table.rtf");
    TempDir::write(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Name\\tab Desc\\par\r\n"
                         "a\\tab 0\\par\r\nb\\'e4\\tab 1}");
    TableDocument document;
    document.Load(path);
    ASSERT_EQ(document.MyEdit().lineCount(), 3u);
    for (const std::size_t rangeSize : {std::size_t{1}, std::size_t{4}, std::size_t{64}}) {
        EXPECT_EQ(linesRead(path, rangeSize), headsOf(document.MyEdit())) << rangeSize;
    }
}

TEST(TableBytes, RefusesWhatLoadRefuses) {
    TempDir dir;
    for (const std::string& path : {dir.path(), std::string("/dev/zero"), dir.file("missing")}) {
        EXPECT_EQ(test::errorOf([&] { TableBytes bytes(path); }), "Cannot open file " + path);
    }
}

// Windows lets no other program write a table while it is open for reading.
#ifndef _WIN32
TEST(TableBytes, AFileCutOrGrownWhileReadFailsToLoad) {
    TempDir dir;
    const std::string path = dir.file("table.txt");
    const std::string content(100000, 'a');
    for (const std::uintmax_t newSize : {std::uintmax_t{10}, std::uintmax_t{200000}}) {
        TempDir::write(path, content);
        const TableBytes bytes(path);
        std::filesystem::resize_file(path, newSize);
        std::string into(content.size(), '\0');
        EXPECT_EQ(test::errorOf([&] {
                      bytes.read(0, into.data(), into.size());
                      bytes.ensureUnchanged();
                  }),
                  "Failed to Load Stream")
            << newSize;
    }
}
#endif

// Where lines begin, found the plain way: after each break, and at 0.
std::vector<std::size_t> startsByHand(const std::string& text) {
    std::vector<std::size_t> starts;
    if (!text.empty()) {
        starts.push_back(0);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t next = i;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            next = i + 1;
        } else if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        i = next;
        if (next + 1 < text.size()) {
            starts.push_back(next + 1);
        }
    }
    return starts;
}

TEST(LineSplitter, FindsTheLineStartsOfAnyRangeAsThePlainSplit) {
    // Texts dense in breaks of every kind, long enough for the sixteen-byte steps.
    std::mt19937 random(2024);
    const char alphabet[] = {'\r', '\n', 'x', '\t'};
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 90, ' ');
        for (char& c : text) {
            c = alphabet[random() % (round % 2 == 0 ? 2 : 4)];
        }
        const std::vector<std::size_t> starts = startsByHand(text);
        for (std::size_t from = 0; from <= text.size(); ++from) {
            std::size_t first = text.size();
            std::size_t rank = 0; // starts before from
            for (const std::size_t start : starts) {
                if (start < from) {
                    ++rank;
                } else if (first == text.size()) {
                    first = start;
                }
            }
            ASSERT_EQ(LineSplitter::firstLineStart(text, from), first) << text << " from " << from;
            for (std::size_t n = 0; rank + n <= starts.size(); ++n) {
                const std::size_t expected =
                    rank + n < starts.size() ? starts[rank + n] : text.size();
                ASSERT_EQ(LineSplitter::nthLineStart(text, from, n), expected)
                    << text << " from " << from << " n " << n;
            }
            for (std::size_t to = from; to <= text.size(); ++to) {
                std::size_t inside = 0;
                for (const std::size_t start : starts) {
                    inside += start >= from && start < to ? 1 : 0;
                }
                ASSERT_EQ(LineSplitter::countLineStarts(text, from, to), inside)
                    << text << " [" << from << ", " << to << ")";
            }
        }
    }
}

} // namespace
} // namespace quorvel
