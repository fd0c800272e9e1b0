#include "table/TextBuffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace quorvel {
namespace {

std::vector<std::string> linesOf(const TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

TEST(TextBuffer, SplitsAtEveryKindOfLineBreak) {
    const SplitCase cases[] = {
        {"empty text", "", {}},
        {"no break", "a\tb", {"a\tb"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"none at the end", "a\r\nb", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"empty lines", "\n\n\r\n\r", {"", "", "", ""}},
        {"CR at the very end after CR LF", "a\r\n\r", {"a", ""}},
        {"NUL bytes are text", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(linesOf(TextBuffer::fromText(c.text)), c.lines) << c.name;
    }
}

TEST(TextBuffer, ReadsEmptyPastTheLastLine) {
    const TextBuffer buffer = TextBuffer::fromText("only\r\n");
    EXPECT_EQ(buffer.line(1), "");
    EXPECT_EQ(buffer.line(static_cast<std::size_t>(-1)), "");
    EXPECT_EQ(TextBuffer().line(0), "");
}

TEST(TextBuffer, CrLfTextGivesTheSameLinesBack) {
    const TextBuffer buffer = TextBuffer::fromText("a\nb\rc\r\n\nlast");
    const std::string text = buffer.toCrLfText();
    EXPECT_EQ(text, "a\r\nb\r\nc\r\n\r\nlast\r\n");
    EXPECT_EQ(linesOf(TextBuffer::fromText(text)), linesOf(buffer));
    EXPECT_EQ(TextBuffer().toCrLfText(), "");
}

TEST(TextBuffer, SwapAndMoveKeepTheLinesValid) {
    TextBuffer first = TextBuffer::fromText("one\ntwo");
    TextBuffer second = TextBuffer::fromText("three");
    first.swap(second);
    EXPECT_EQ(linesOf(first), std::vector<std::string>{"three"});
    EXPECT_EQ(linesOf(second), (std::vector<std::string>{"one", "two"}));
    const TextBuffer moved = std::move(second);
    EXPECT_EQ(moved.line(1), "two");
}

} // namespace
} // namespace quorvel
