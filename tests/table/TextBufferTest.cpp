#include "table/TextBuffer.h"

#include "tests/support/CrLfText.h"

#include <gtest/gtest.h>
#include <random>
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
    const std::string text = test::crLfText(buffer);
    EXPECT_EQ(text, "a\r\nb\r\nc\r\n\r\nlast\r\n");
    EXPECT_EQ(linesOf(TextBuffer::fromText(text)), linesOf(buffer));
    EXPECT_EQ(test::crLfText(TextBuffer()), "");
}

// Lines split the plain way, one character at a time.
std::vector<std::string> splitByHand(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Texts of every kind of break at random, dense or sparse, some with lines longer than
// the pieces Save gathers and than the stretches the buffer counts lines in.
std::vector<std::string> randomTexts() {
    std::mt19937 random(77);
    std::vector<std::string> texts;
    for (int round = 0; round < 400; ++round) {
        const char* const alphabets[] = {"\r\n", "\r\nx", "x\t\r\nxxxxxxxx", "\n"};
        const std::string alphabet = alphabets[round % 4];
        std::string text(random() % (round % 10 == 0 ? 70000 : 1200), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        if (round % 7 == 0) {
            text.insert(text.size() / 2, std::string(20000 + random() % 5000, 'L'));
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(TextBuffer, RandomTextsGiveThePlainSplitAndItsCrLfForm) {
    for (const std::string& text : randomTexts()) {
        const TextBuffer buffer = TextBuffer::fromText(text);
        const std::vector<std::string> lines = splitByHand(text);
        ASSERT_EQ(linesOf(buffer), lines) << text;
        std::string saved;
        for (const std::string& line : lines) {
            saved += line + "\r\n";
        }
        ASSERT_EQ(test::crLfText(buffer), saved) << text;
        // Pieces handed to Save stay bounded unless they come straight from the text.
        buffer.writeCrLfText([&](std::string_view piece) {
            const bool inText =
                piece.data() >= text.data() && piece.data() < text.data() + text.size();
            EXPECT_TRUE(inText || piece.size() <= (std::size_t{1} << 16)) << piece.size();
        });
    }
}

TEST(TextBuffer, GivesTheHeadOfALineWithoutTheRest) {
    const TextBuffer buffer =
        TextBuffer::fromText("short\r\n" + std::string(10000, 'x') + "\ntail");
    EXPECT_EQ(buffer.line(0, 3), "sho");
    EXPECT_EQ(buffer.line(0, 99), "short");
    EXPECT_EQ(buffer.line(1, 4096), std::string(4096, 'x'));
    EXPECT_EQ(buffer.line(1).size(), 10000u);
    EXPECT_EQ(buffer.line(2, 0), "");
    EXPECT_EQ(buffer.line(2, 10), "tail");
    EXPECT_EQ(buffer.line(3, 10), "");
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
