#include "table/LineReader.h"

#include "TempDir.h"
#include "table/LineSplitter.h"
#include "table/TableDocument.h"
#include "table/TableError.h"
#include "table/TextBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using test::TempDir;

std::vector<std::string> linesOf(const TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

// Every line the reader hands out, checking that the blocks number them without a gap.
std::vector<std::string> linesRead(const std::string& path, std::size_t blockSize) {
    LineReader reader(path, blockSize);
    LineBlock block;
    std::vector<std::string> lines;
    while (reader.next(block)) {
        EXPECT_EQ(block.firstLine(), lines.size());
        EXPECT_GT(block.lineCount(), 0u);
        for (std::size_t i = 0; i < block.lineCount(); ++i) {
            lines.emplace_back(block.line(i));
        }
    }
    EXPECT_FALSE(reader.next(block)) << "again after the end";
    return lines;
}

struct Fixture {
    const char* name;
    std::string content;
};

// Texts whose breaks fall on every offset of small blocks.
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
        {"RTF lookalike later", "x{\\rtf1 not at the start}\r\n"},
        {"shorter than the RTF mark", "{\\rt"},
    };
    return all;
}

TEST(LineReader, GivesTheLinesOfTheWholeTextForEveryBlockSize) {
    TempDir dir;
    for (const Fixture& fixture : fixtures()) {
        const std::string path = dir.file("table.txt");
        TempDir::write(path, fixture.content);
        const std::vector<std::string> expected = linesOf(TextBuffer::fromText(fixture.content));
        for (std::size_t blockSize = 1; blockSize <= 17; ++blockSize) {
            EXPECT_EQ(linesRead(path, blockSize), expected)
                << fixture.name << ", blocks of " << blockSize;
        }
        EXPECT_EQ(linesRead(path, LineReader::DefaultBlockSize), expected) << fixture.name;
    }
}

TEST(LineReader, ReadsAnRtfDocumentAsLoadDoes) {
    TempDir dir;
    const std::string path = dir.file("table.rtf");
    TempDir::write(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Name\\tab Desc\\par\r\n"
                         "a\\tab 0\\par\r\nb\\'e4\\tab 1}");
    TableDocument document;
    document.Load(path);
    ASSERT_EQ(document.MyEdit().lineCount(), 3u);
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{4}, std::size_t{64}}) {
        EXPECT_EQ(linesRead(path, blockSize), linesOf(document.MyEdit())) << blockSize;
    }
}

TEST(LineReader, RefusesWhatLoadRefuses) {
    TempDir dir;
    for (const std::string& path : {dir.path(), std::string("/dev/zero"), dir.file("missing")}) {
        try {
            LineReader reader(path);
            ADD_FAILURE() << path << " was opened";
        } catch (const TableError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
        }
    }
}

TEST(LineSplitter, JoinsACrAndAnLfThatArriveApart) {
    std::vector<std::string> lines;
    auto keep = [&](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    EXPECT_EQ(splitter.cut("a\r", keep), 0u);
    EXPECT_TRUE(splitter.afterCr());
    EXPECT_EQ(splitter.cut("", keep), 0u); // nothing new: the CR still waits for its LF
    EXPECT_EQ(splitter.cut("\nb", keep), 1u);
    splitter.finish("b", keep);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

    // A block that starts after a CR, as the next one's splitter is told.
    lines.clear();
    LineSplitter after(true);
    EXPECT_EQ(after.cut("\n\nc\r\n", keep), 0u);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "c"}));
}

} // namespace
} // namespace quorvel
