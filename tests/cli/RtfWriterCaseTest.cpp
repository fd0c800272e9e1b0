// RTF as particular writers write it, one small fixture a case (fixtures/README.md tells
// where each comes from), read as the window and the batch command read it: each must
// give, line by line, the text a person sees in the word processor.

#include "table/TableDocument.h"
#include "table/scan/TableBytes.h"
#include "tests/support/ProgramText.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

using test::programText;

std::string fixture(std::string_view name) {
    return std::string(QUORVEL_FIXTURES_DIR) + "/" + std::string(name);
}

struct WriterCase {
    const char* file;
    // The lines as the word processor shows them, in UTF-8;
    std::vector<std::string> lines;
    // and in Windows-1252: a character it lacks as the writer's fallback for it, or "?".
    std::vector<std::string> cp1252;
};

const std::vector<WriterCase>& writerCases() {
    static const std::vector<WriterCase> cases = {
        // A Latin font (\fcharset0) is Windows-1252 in a Japanese document too; the
        // Japanese font's bytes are Shift JIS (code page 932).
        {"word-ansicpg932.rtf",
         {"ID\tName\tb0", "1\t\u201cQuoted\u201d \u00a9 2024\t1", "2\t\u3042\u3044\u3046\t0",
          "3\tCaf\u00e9 \u2013 \u65e5\u672c\t1"},
         {"ID\tName\tb0", "1\t\x93Quoted\x94 \xa9 2024\t1", "2\t???\t0", "3\tCaf\xe9 \x96 ??\t1"}},
        {"textedit-ansicpg950.rtf",
         {"ID\tName\tb0", "1\t\u201cQuoted\u201d \u00a9 2024\t1", "2\t\u6e2c\u8a66\t0",
          "3\tCaf\u00e9 \u2013 \u53f0\u5317\t1"},
         {"ID\tName\tb0", "1\t\x93Quoted\x94 \xa9 2024\t1", "2\t??\t0", "3\tCaf\xe9 \x96 ??\t1"}},
        // A \* after the first thing in its group marks nothing: LibreOffice's character
        // styles.
        {"libreoffice-character-styles.rtf",
         {"ID\tName\tb0", "1\tThe quick brown fox\t1", "2\tjumps over\t0", "3\tthe lazy dog\t1"},
         {"ID\tName\tb0", "1\tThe quick brown fox\t1", "2\tjumps over\t0", "3\tthe lazy dog\t1"}},
        // A section break ends the paragraph as \par does: Word writes it after a
        // paragraph's text, and after a \par, where it is an empty line.
        {"word-sections.rtf",
         {"ID\tName\tb0", "item 1\tfirst\t1", "item 2\tsecond\t0", "item 3\tthird\t1", "",
          "item 4\tfourth\t0"},
         {"ID\tName\tb0", "item 1\tfirst\t1", "item 2\tsecond\t0", "item 3\tthird\t1", "",
          "item 4\tfourth\t0"}},
        // Only text characters are a \uN's fallback: TX Text Control puts TAB bytes right
        // after \uN, with and without a fallback.
        {"txtextcontrol-unicode-tabs.rtf",
         {"Symbol\t\tChar\t\tCode", "<=\t\t\u2264\t\t8804", ">=\t\t\u2265\t\t8805",
          "!=\t\t\u2260\t\t8800", "deg\t\t\u00b0\t\t176"},
         {"Symbol\t\tChar\t\tCode", "<=\t\t?\t\t8804", ">=\t\t?\t\t8805", "!=\t\t?\t\t8800",
          "deg\t\t\xb0\t\t176"}},
        // TextEdit's Japanese: \mac\ansicpg10001 and fonts of \fcharset78, Mac Japanese
        // (Shift JIS), beside a Mac Roman font.
        {"textedit-mac-japanese.rtf",
         {"ID\tName\tb0", "1\t\u3042\u3044\u3046\t1", "2\tCaf\u00e9 \u201c\u65e5\u672c\u201d\t0",
          "3\t\uff71\uff72\uff73 \u30ab\u30bf\u30ab\u30ca\t1"},
         {"ID\tName\tb0", "1\t???\t1", "2\tCaf\xe9 \x93??\x94\t0", "3\t??? ????\t1"}},
        // A line break in a table's cell stays in its field, as a space; after the table
        // it breaks the line.
        {"libreoffice-cell-line-breaks.rtf",
         {"ID\tName\tb0", "1\tFirst line second line\t1", "2\tThree short lines\t0",
          "After the table", "on two lines"},
         {"ID\tName\tb0", "1\tFirst line second line\t1", "2\tThree short lines\t0",
          "After the table", "on two lines"}},
        // \~ is a no-break space: Word's chess table, whose empty squares hold one each.
        {"word-nonbreaking-spaces.rtf",
         {"Rank\ta\tb\tc", "8\t\u00a0\t\u265c\t\u00a0", "7\t\u00a0\t\u00a0\tp",
          "Weight\t10\u00a0kg"},
         {"Rank\ta\tb\tc", "8\t\xa0\t?\t\xa0", "7\t\xa0\t\xa0\tp", "Weight\t10\xa0kg"}},
        // \_ is a non-breaking hyphen, in Windows-1252 the hyphen its conversion gives.
        {"word-nonbreaking-hyphens.rtf",
         {"ID\tName\tb0", "1\tJean\u2011Pierre\t1", "2\tX\u2011ray\u201142\t0"},
         {"ID\tName\tb0", "1\tJean-Pierre\t1", "2\tX-ray-42\t0"}},
        // The paragraphs of a table's cell are one field, a space between them.
        {"word-cell-paragraphs.rtf",
         {"ID\tName\tb0", "1\tFirst paragraph second paragraph\t1", "2\tOne two three\t0",
          "After the table"},
         {"ID\tName\tb0", "1\tFirst paragraph second paragraph\t1", "2\tOne two three\t0",
          "After the table"}},
        // A Big5 lead byte and its trail are one character, a user-defined one (\'84\'68)
        // too: the private-use character Windows gives it, or "?".
        {"word-big5-user-defined.rtf",
         {"ID\tName\tb0", "1\t\u738b\uf0b7\t1", "2\t\u4e2d\u6587\t0"},
         {"ID\tName\tb0", "1\t??\t1", "2\t??\t0"}},
        // LibreOffice ends each row with an empty cell past those of its definition: the
        // row ends with its last real cell.
        {"libreoffice-extra-cells.rtf",
         {"ID\tName\tb0", "1\tfirst\t1", "2\tsecond\t0", "After the table"},
         {"ID\tName\tb0", "1\tfirst\t1", "2\tsecond\t0", "After the table"}},
        // The document information and the generator's name are skipped also where the
        // writer lost the backslash of their star; a star before other words is text.
        {"damaged-generator.rtf",
         {"ID\tName\tb0", "1\tfirst\t1", "2\t*star\t0"},
         {"ID\tName\tb0", "1\tfirst\t1", "2\t*star\t0"}},
        // \'00 is no character: a report writer's padding of its fields.
        {"report-nul-padding.rtf",
         {"ID\tName\tb0", "1\tAlpha\t1", "2\tBeta\t0"},
         {"ID\tName\tb0", "1\tAlpha\t1", "2\tBeta\t0"}},
    };
    return cases;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    const TextBuffer buffer = TextBuffer::fromText(text);
    for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
        lines.emplace_back(buffer.line(i));
    }
    return lines;
}

TEST(RtfWriterCaseTest, EachFixtureGivesTheLinesThatItsWriterShows) {
    if (!programText("", "")) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            expected.push_back(*programText(c.lines[i], c.cp1252[i]));
        }
        // The window's Load.
        TableDocument document;
        document.Load(fixture(c.file));
        std::vector<std::string> loaded;
        for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
            loaded.emplace_back(document.MyEdit().line(i));
        }
        EXPECT_EQ(loaded, expected);
        // The batch command's bytes of the same text.
        const TableBytes bytes(fixture(c.file));
        std::string text(static_cast<std::size_t>(bytes.size()), '\0');
        bytes.read(0, text.data(), text.size());
        EXPECT_EQ(linesOf(text), expected);
    }
}

} // namespace
} // namespace quorvel
