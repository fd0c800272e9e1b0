#include "table/rtf/RtfReader.h"

#include "table/rtf/CharConverter.h"
#include "table/rtf/RtfKeyword.h"
#include "tests/support/ProgramText.h"
#include "tests/support/TestText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using test::programText;
using test::repeat;

std::string rtfToText(std::string_view rtf) {
    return std::string(rtfText(rtf).view());
}

struct Case {
    const char* name;
    std::string rtf;
    std::string text; // in UTF-8
    // The text in Windows-1252 where it differs from the UTF-8 one.
    std::optional<std::string> cp1252 = std::nullopt;
};

// Checks every case whose text is known for the program's code page, then skips the
// test, naming the reason, if some were not.
void expectTexts(const std::vector<Case>& cases) {
    std::size_t unchecked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> text = c.cp1252 ? programText(c.text, *c.cp1252) : c.text;
        if (!text) {
            ++unchecked;
            continue;
        }
        EXPECT_EQ(rtfToText(c.rtf), *text);
    }
    if (unchecked > 0) {
        GTEST_SKIP() << unchecked << " cases unchecked: " << test::noExpectationsForCodePage();
    }
}

TEST(RtfReaderTest, ReadsTextConstructs) {
    expectTexts({
        {"plain", R"({\rtf1 ID	Name})", "ID\tName"},
        {"par and line", R"({\rtf1 a\par b\line c\par})", "a\r\nb\r\nc\r\n"},
        {"backslash before a raw break", "{\\rtf1 a\\\r\nb\\\nc}", "a\r\nb\r\nc"},
        {"tab", R"({\rtf1 a\tab b})", "a\tb"},
        {"section ends the paragraph as par does", R"({\rtf1 a\sect b\par\sect c\sect\sect d})",
         "a\r\nb\r\n\r\nc\r\n\r\nd"},
        {"section at the start and after a row", R"({\rtf1\sect a\cell\row\sect b})",
         "\r\na\r\n\r\nb"},
        {"section after a line break within the paragraph", R"({\rtf1 a\line\sect b})",
         "a\r\n\r\nb"},
        {"section after a backslash before a raw break", "{\\rtf1 a\\\n\\sect b}", "a\r\n\r\nb"},
        {"hex escapes, of which 00 is none", R"({\rtf1 \'e9\'C4\'41\'00\'ff})",
         "\u00e9\u00c4A\u00ff",
         "\xe9\xc4"
         "A\xff"},
        {"escaped backslash and braces", R"({\rtf1 \\ \{\}})", "\\ {}"},
        {"symbols: no-break space and hyphen", R"({\rtf1 a\~b\_c\-d})", "a\u00a0b\u2011cd",
         "a\xa0"
         "b-cd"},
        {"one delimiter space", R"({\rtf1 \b bold\b0  two})", "bold two"},
        {"number ends a word", R"({\rtf1 \fs24x\f-1y})", "xy"},
        {"raw CR and LF", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
        {"unknown words", R"({\rtf1\ansi\deff0 {\b\i\ul x\ulnone}\foo123 y\qc-})", "xy-"},
        {"nested plain groups", R"({\rtf1 a{b{c}d}e})", "abcde"},
    });
}

// \uN is the character; the \ucN text characters after it are the fallback of readers
// without Unicode, and are skipped; anything else ends the fallback. On Windows a
// character the ANSI code page lacks is the fallback, or "?" where there is none.
TEST(RtfReaderTest, ReadsUnicodeCharactersAndSkipsTheirFallback) {
    expectTexts({
        {"fallback of one", R"({\rtf1 \u8364?x})", "\u20acx", "\x80x"},
        {"delimiter before fallback", R"({\rtf1 \u8364 ?x})", "\u20acx", "\x80x"},
        {"hex fallback", R"({\rtf1 \u8364\'80})", "\u20ac", "\x80"},
        {"count of two", R"({\rtf1 \uc2\u8364 EUx})", "\u20acx", "\x80x"},
        {"count restored on close", R"({\rtf1 {\uc2 \u8364 EU}\u8364 ?x})", "\u20ac\u20acx",
         "\x80\x80x"},
        {"count zero", R"({\rtf1 \uc0\u8364 x})", "\u20acx", "\x80x"},
        {"negative value is above 32767", R"({\rtf1 \u-3\'3f})", "\ufffd", "?"},
        {"lacking on Windows: its fallback", R"({\rtf1 \u-4064\'bf})", "\uf020", "\xbf"},
        {"Cyrillic with fallbacks", R"({\rtf1 \u1055\'3f\u1088\'3f x})", "\u041f\u0440 x", "?? x"},
        {"Cyrillic without fallback", R"({\rtf1 \uc0\u1055 \u1088 x})", "\u041f\u0440x", "??x"},
        {"full-width zero with a plain zero as fallback", R"({\rtf1 \u65296\'30})", "\uff10", "0"},
        {"full-width zero without fallback", R"({\rtf1 \uc0\u-240 })", "\uff10", "?"},
        {"CJK", R"({\rtf1 {\dbch \u26862\'3f\u26519\'3f}})", "\u68ee\u6797", "??"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?x})", "\U0001f600x", "?x"},
        {"first half alone", R"({\rtf1 \u-10179?x\u-10179?\tab})", "?x?\t"},
        {"second half alone", R"({\rtf1 \u-8704?x})", "?x"},
        {"fallback ends at a group", R"({\rtf1 \uc3\u8364{a}b})", "\u20acab",
         "\x80"
         "ab"},
        {"a control word ends the fallback", R"({\rtf1 \uc2\u8364\tab ab})", "\u20ac\tab",
         "\x80\tab"},
        {"so does the next \\uN", R"({\rtf1 \u1055\u1088?x})", "\u041f\u0440x", "??x"},
        {"so does a TAB byte", "{\\rtf1 <=\t\t\\u8804\t\t8804}", "<=\t\t\u2264\t\t8804",
         "<=\t\t?\t\t8804"},
        {"a line break", R"({\rtf1 \u8364\par x\u8364\line y})", "\u20ac\r\nx\u20ac\r\ny",
         "\x80\r\nx\x80\r\ny"},
        {"a backslash before a raw break", "{\\rtf1 \\u8364\\\nx}", "\u20ac\r\nx", "\x80\r\nx"},
        {"and a control symbol without text", R"({\rtf1 \u8364\-x})", "\u20acx", "\x80x"},
        {"raw line breaks are no text and do not end it", "{\\rtf1 \\u8364\r\n?x}", "\u20acx",
         "\x80x"},
        {"fallback counts escapes", R"({\rtf1 \uc2\u8364\{\\x})", "\u20acx", "\x80x"},
        {"fallback counts symbols of text", R"({\rtf1 \uc3\u8364\~\_\'3fx})", "\u20acx", "\x80x"},
        {"and NUL escapes", R"({\rtf1 \u8364\'00x\uc0 y\'00z})", "\u20acxyz", "\x80xyz"},
        {"symbols", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
         "\u2014\u2013\u2022\u2018\u2019\u201c\u201d", "\x97\x96\x95\x91\x92\x93\x94"},
        {"spaces", R"({\rtf1 a\enspace b\emspace c\qmspace d})", "a\u2002b\u2003c\u2005d",
         "a?b?c?d"},
        {"alternate destination", R"({\rtf1 {\upr{a}{\*\ud{\u228 b}}}})", "a"},
    });
}

// \'hh bytes and raw 8-bit bytes are read in the code page of the current font when
// its \fcharset or \cpg names one, whatever the document's is (an ANSI font, \fcharset0,
// is Windows-1252), else in the document's (\ansicpg, \ansi, \mac, ...).
TEST(RtfReaderTest, ReadsBytesInTheirCodePage) {
    const std::string fonts =
        R"({\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}{\f2\cpg1253 G;})"
        R"({\f3\fcharset128 J;}{\f4\fcharset2 Symbol;}{\f5\fcharset77 M;})"
        R"({\f12\fcharset78 MJ;}{\f13\fcharset88 MCE;}{\f14\fcharset89 MC;})"
        R"({\f15\fcharset79 MK;}{\f16\fcharset80 MGB;}{\f17\fcharset81 MB;}})";
    expectTexts({
        {"Windows-1252 by default", R"({\rtf1 \'e9\'80\'9f})", "\u00e9\u20ac\u0178",
         "\xe9\x80\x9f"},
        {"document code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0})", "\u041f\u0440", "??"},
        {"a raw 8-bit byte", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}", "\u041f\u0440", "??"},
        {"an unknown code page is ignored", R"({\rtf1\ansicpg99999 \'e9})", "\u00e9", "\xe9"},
        {"Macintosh", R"({\rtf1\mac \'8a})", "\u00e4", "\xe4"},
        {"IBM PC", R"({\rtf1\pc \'81})", "\u00fc", "\xfc"},
        {"font charset", "{\\rtf1" + fonts + R"(\f1\'cf\f0\'e9})", "\u041f\u00e9", "?\xe9"},
        {"ANSI font in a Cyrillic document", "{\\rtf1\\ansicpg1251" + fonts + R"(\f0\'cf\f4\'f0})",
         "\u00cf\u0440", "\xcf?"},
        {"ANSI font in a Japanese document",
         "{\\rtf1\\ansicpg932" + fonts + R"(\f0\'93q\'94 \'a9\f3\'93\'fa})",
         "\u201cq\u201d \u00a9\u65e5", "\x93q\x94 \xa9?"},
        {"a font without a charset in the document's code page",
         R"({\rtf1\ansicpg1251{\fonttbl{\f0 A;}}\f0\'cf})", "\u041f", "?"},
        {"font code page", "{\\rtf1" + fonts + R"(\f2\'e1})", "\u03b1", "?"},
        {"Macintosh font", "{\\rtf1" + fonts + R"(\f5\'8a})", "\u00e4", "\xe4"},
        {"Mac Japanese document", R"({\rtf1\mac\ansicpg10001 \'82\'a0\'b1})", "\u3042\uff71", "??"},
        {"Mac Japanese font in a Mac Roman document",
         "{\\rtf1\\mac" + fonts + R"(\f12\'82\'a0\f5\'8a})", "\u3042\u00e4", "?\xe4"},
        {"Mac Central European and Cyrillic fonts", "{\\rtf1" + fonts + R"(\f13\'87\f14\'8f})",
         "\u00e1\u041f", "\xe1?"},
        {"Mac Korean, Simplified and Traditional Chinese fonts",
         "{\\rtf1" + fonts + R"(\f15\'b0\'a1\f16\'b0\'a1\f17\'a4\'40})", "\uac00\u554a\u4e00",
         "???"},
        {"unknown font", "{\\rtf1" + fonts + R"(\f9\'e9})", "\u00e9", "\xe9"},
        {"a font numbered below 0 is none of the table",
         R"({\rtf1{\fonttbl{\f-1\fcharset204 X;}{\f1\fcharset204 C;}}\f-1\'cf\f1\'cf\f-1\'cf})",
         "\u00cf\u041f\u00cf", "\xcf?\xcf"},
        {"font restored on close", "{\\rtf1" + fonts + R"({\f1\'cf}\'cf})", "\u041f\u00cf",
         "?\xcf"},
        {"default font", "{\\rtf1\\deff1" + fonts + R"(\'cf})", "\u041f", "?"},
        {"plain is the default font", "{\\rtf1\\deff1" + fonts + R"(\f0\'cf\plain\'cf})",
         "\u00cf\u041f", "\xcf?"},
        {"double-byte character", "{\\rtf1" + fonts + R"(\f3\'82\'a0})", "\u3042", "?"},
        {"trail byte as an escaped symbol", "{\\rtf1" + fonts + R"(\f3\'83\\\'83\'5c})",
         "\u30bd\u30bd", "??"},
        {"trail byte as plain text", "{\\rtf1" + fonts + R"(\f3\'82`})", "\uff21", "?"},
        {"lead byte without its trail", "{\\rtf1" + fonts + R"(\f3\'82\tab\'82})", "?\t?"},
        {"user-defined codes: the private-use characters",
         R"({\rtf1\ansicpg950 \'84\'68{\ansicpg932 \'f0\'40}{\ansicpg936 \'aa\'a1})"
         R"({\ansicpg949 \'c9\'a1}})",
         "\uf0b7\ue000\ue000\ue000", "????"},
        {"an unknown code of a lead and a trail byte is one character",
         R"({\rtf1\ansicpg932 \'85\'40x})", "?x"},
        {"lead byte at the end of its group", "{\\rtf1" + fonts + R"({\f3\'82}abc})", "?abc"},
        {"lead byte at the end of a group in the document's code page",
         R"({\rtf1\ansicpg932 {\'82}abc})", "?abc"},
        {"font names are no text", R"({\rtf1{\fonttbl\f0\fcharset204 Arial;\f1 Times;}x})", "x"},
        {"raw UTF-8 of a document in code page 65001",
         "{\\rtf1\\ansicpg65001 \xe6\x97\xa5\xc3\xa9\xf0\x9f\x98\x80\xe6\x97}",
         "\u65e5\u00e9\U0001f600?", "?\xe9??"},
    });
}

// A rich-text control gives a table's cells TAB-separated and each row as a line.
TEST(RtfReaderTest, ReadsTablesAsLines) {
    expectTexts({
        {"one row", R"({\rtf1 \trowd\cellx100\cellx200\pard\intbl a\cell b\cell\row})", "a\tb\r\n"},
        {"rows and an empty cell", R"({\rtf1 \intbl a\cell\cell c\cell\row\intbl d\cell\row x})",
         "a\t\tc\r\nd\r\nx"},
        {"cell groups", R"({\rtf1 {\intbl{a}\cell}{b\cell}{\trowd\cellx1\row}})", "a\tb\r\n"},
        {"a last cell without its row", R"({\rtf1 a\cell})", "a\t"},
        {"nested table",
         R"({\rtf1 a\cell x\nestcell y\nestcell{\*\nesttableprops\trowd\nestrow})"
         R"({\nonesttables\par}\cell\row})",
         "a\tx\ty\r\n\r\n"},
        {"a table in a header", R"({\rtf1 {\header a\cell\row}b})", "b"},
        {"a line break in a cell is a space",
         R"({\rtf1 \pard\intbl a\line b\cell c\cell\row\pard d\line e})", "a b\tc\r\nd\r\ne"},
        {"in a cell of a nested table and after its row",
         R"({\rtf1 \pard\itap2 a\line b\nestcell{\*\nesttableprops\nestrow}\cell\row)"
         R"(\pard\itap0 c\line d})",
         "a b\r\n\r\nc\r\nd"},
        {"a group keeps its paragraph's table",
         R"({\rtf1 {\pard\intbl a\line b\cell\row}c\line d})", "a b\r\nc\r\nd"},
        {"a cell's paragraphs are one field",
         R"({\rtf1 \pard\intbl a\par b\cell c\cell\row\pard d\par e})", "a b\tc\r\nd\r\ne"},
        {"empty cells past the row's definition add no field",
         R"({\rtf1 \trowd\cellx1\cellx2\intbl a\cell b\cell\cell \cell\row})", "a\tb\r\n"},
        {"one that holds text ends its field",
         R"({\rtf1 \trowd\cellx1\cellx2\intbl a\cell b\cell c\cell\cell\row})", "a\tb\tc\r\n"},
        {"a nested row's definition leaves the outer row's",
         R"({\rtf1 \trowd\cellx1\cellx2\cellx3\intbl a\cell\itap2 x\nestcell)"
         R"({\*\nesttableprops\trowd\cellx5\nestrow}\itap1 b\cell\cell\row})",
         "a\tx\r\nb\t\r\n"},
    });
}

TEST(RtfReaderTest, SkipsDestinations) {
    expectTexts({
        {"font table", R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Times;}}x})", "x"},
        {"colour table", R"({\rtf1{\colortbl;\red255\green0\blue0;}x})", "x"},
        {"style sheet", R"({\rtf1{\stylesheet{\s0 Normal;}{\s1 Head;}}x})", "x"},
        {"info", R"({\rtf1{\info{\title T}{\author A}}x})", "x"},
        {"picture", R"({\rtf1{\pict\pngblip 89504e47}x})", "x"},
        {"object", R"({\rtf1{\object\objemb{\*\objdata 01}{\result{\pict 00}}}x})", "x"},
        {"generator", R"({\rtf1{\*\generator Riched20 10.0;}x})", "x"},
        {"document information without its backslash's star",
         R"({\rtf1{*\generator Riched20;}{*\title T}{\author A}x})", "x"},
        {"a star before another word is text", R"({\rtf1{*\b y}x})", "*yx"},
        {"unknown starred", R"({\rtf1{\*\mydest {a}b}x})", "x"},
        {"starred after a newline", "{\\rtf1{\r\n\\*\\mydest a}x}", "x"},
        {"starred after other words marks nothing", R"({\rtf1{\loch\f0\*\cs7 The fox}})",
         "The fox"},
        {"starred in the document's own group marks nothing", R"({\rtf1\ansi\*\cs7 a\par b})",
         "a\r\nb"},
        {"starred after text marks nothing", R"({\rtf1{a\*\mydest b}})", "ab"},
        {"starred destination read for its words", R"({\rtf1{\*\nesttableprops a}x})", "ax"},
        {"page headers and footers",
         R"({\rtf1\sectd{\header h}{\headerl l}{\headerr r}{\headerf f}{\footer F\par})"
         R"({\footerl L}{\footerr R}{\footerf 1}\pard body\par})",
         "body\r\n"},
        {"page styles", R"({\rtf1{\*\pgdsctbl{\pgdsc0{\header h\par}Default;}}x})", "x"},
        {"footnote", R"({\rtf1 a{\super\chftn}{\footnote\pard\plain{\up6\chftn} note}b})", "ab"},
        {"footnote separators", R"({\rtf1{\ftnsep\chftnsep}{\ftnsepc s}{\aftncn c}x})", "x"},
        {"annotation", R"({\rtf1 a{\*\atnid JS}{\atnauthor J}\chatn{\annotation note}b})", "ab"},
        {"field result kept", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
         "link"},
        {"field instruction unmarked", R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 1}}})", "1"},
        {"shapes", R"({\rtf1{\shp{\*\shpinst{\sp{\sn a}{\sv 1}}}{\shprslt{\do x}}}y})", "y"},
        {"picture for readers without shapes", R"({\rtf1{\nonshppict{\pict 00}}x})", "x"},
        {"list numbers", R"({\rtf1{\listtext 1.\tab}{\pntext 2.}{\pn{\pntxta .}}x})", "x"},
        {"list tables", R"({\rtf1{\*\listtable{\list a}}{\*\listoverridetable b}x})", "x"},
        {"index and contents entries", R"({\rtf1 a{\xe b}{\tc c}{\txe d}{\rxe e}{\tcn f}g})", "ag"},
        {"revision and file tables", R"({\rtf1{\revtbl{Unknown;}}{\filetbl{\file a}}x})", "x"},
        {"skip ends at its own brace", R"({\rtf1 a{keep\info{\title T} drop}b})", "akeepb"},
        {"binary data", R"({\rtf1 a\bin5 {}\}{b})", "ab"},
        {"binary in a picture", R"({\rtf1 {\pict\bin3 }\{}b})", "b"},
    });
}

TEST(RtfReaderTest, ReadsHostileInputLeniently) {
    expectTexts({
        {"deep nesting", "{\\rtf1 " + repeat("{", 300'000) + "x" + repeat("}", 300'000) + "}y",
         "x"},
        {"never closed", "{\\rtf1 " + repeat("{\\b ", 300'000) + "x", "x"},
        {"skipped and never closed", R"({\rtf1 a{\fonttbl{b)", "a"},
        {"huge binary count", R"({\rtf1 a\bin999999999999 {}\b})", "a"},
        {"negative binary count", R"({\rtf1 a\bin-5 b})", "ab"},
        {"hex escape at end", R"({\rtf1 a\')", "a"},
        {"hex escape of one digit at end", R"({\rtf1 a\'4)", "a4"},
        {"hex escape without hex", R"({\rtf1 \'zz\'4g})", "zz4g"},
        {"backslash at end", "{\\rtf1 a\\", "a"},
        {"huge unicode values", R"({\rtf1 \u-99999999999?\uc99999999\u99999999999 x})", "?x"},
        {"endless control word", "{\\rtf1 \\par" + repeat("x", 100'000) + " y\\tab}", "y\t"},
        {"long font table", "{\\rtf1{\\fonttbl" + repeat("{\\f0\\fnil Arial;}", 200'000) + "}body}",
         "body"},
        {"NUL bytes", std::string("{\\rtf1 a\0b\0}", 12), "ab"},
        {"stray closing braces", R"(}}{\rtf1 a})", "a"},
        {"text after the document", "{\\rtf1 a}}b{c}\r\n", "a"},
        {"starred outside any group", R"(\*a)", "a"},
        {"empty", "", ""},
    });
}

// The text of rtf read as a file is, a piece at a time; ends gets where each piece ends.
std::string readInPieces(const std::string& rtf, std::vector<std::uint64_t>* ends = nullptr) {
    const TextBlock text =
        rtfText(rtf.size(), [&](std::uint64_t offset, char* data, std::size_t size) {
            ASSERT_LE(offset + size, rtf.size());
            std::memcpy(data, rtf.data() + offset, size);
            if (ends != nullptr) {
                ends->push_back(offset + size);
            }
        });
    return std::string(text.view());
}

// Wherever a piece ends, in a token or between two, the text is that of the whole.
TEST(RtfReaderTest, ADocumentReadAPieceAtATimeGivesTheTextOfTheWhole) {
    const std::string head =
        R"({\rtf1\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f3\fcharset128 J;}{\f4 U;}}\f0 )";
    std::vector<std::uint64_t> ends;
    readInPieces(head + std::string(3 << 20, 'a') + "}", &ends);
    ASSERT_GT(ends.size(), 1u);
    const std::size_t pieceEnd = static_cast<std::size_t>(ends.front());
    const std::string tokens[] = {
        "\\par ",
        "\\u-10179?\\u-8704?",
        "\\uc2\\u8364 ab",
        "\\'e9\\'4",
        "\\f3\\'82\\'a0\\'83\\\\\\f0 ",
        "\\f3 \x82\xa0\\f0 ",
        "\\bin5 {}\\}{",
        "\\" + repeat("x", 100) + "-12 b",
        "\\u" + repeat("0", 90) + "65 b",
        "\\fs-24-x",
        "{\\*\\mydest a}b{\\loch\\*\\cs7 c}",
        "\\~\\_\\\r\n\\{",
        "\xe9\t\\cell\\row",
        "{\\ansicpg65001\\f4 \xe6\x97\xa5\xc3\xa9\xf0\x9f\x98\x80\xe6\x97}",
        "{\\ansicpg54936\\f4 \x81\x30\x88\x35\xa8\xb2\xc8\xd5}",
        "{\\ansicpg51932\\f4 \x8f\xaa\xd0\xc6\xfc}",
        "{\\ansicpg950\\f4 \x84\x68\xa4\xfd}",
    };
    for (const std::string& token : tokens) {
        for (const std::size_t before :
             {0, 1, 2, 3, 4, 5, 8, 13, 30, 62, 63, 64, 65, 66, 90, 140}) {
            SCOPED_TRACE(token + " ending " + std::to_string(before) +
                         " bytes before a piece's end");
            const std::size_t at = pieceEnd - std::min(before, pieceEnd - head.size());
            const std::string rtf =
                head + std::string(at - head.size(), 'a') + token + std::string(100, 'z') + "}";
            ASSERT_EQ(readInPieces(rtf), std::string(rtfText(rtf).view()));
        }
    }
    // A token longer than a piece, and binary data over several.
    EXPECT_EQ(readInPieces("{\\rtf1 \\" + std::string(5 << 20, 'w') + "1 y}"), "y");
    EXPECT_EQ(readInPieces("{\\rtf1 \\u" + std::string(5 << 20, '0') + "65 y}"), "A");
    EXPECT_EQ(readInPieces("{\\rtf1 a\\bin4000000 " + std::string(4'000'000, '{') + "b}"), "ab");
    EXPECT_EQ(readInPieces(""), "");
}

// GB18030's characters of four bytes, where the system has the code page (Wine has not).
TEST(RtfReaderTest, ReadsGb18030OfFourBytes) {
    if (!CharConverter().knows(54936)) {
        GTEST_SKIP() << "this system converts no GB18030 (code page 54936)";
    }
    expectTexts({
        {"GB18030 of four bytes and of two",
         "{\\rtf1\\ansicpg54936 \x81\x30\x88\x35\xa8\xb2\xc8\xd5}", "\u00d1\u00fa\u65e5",
         "\xd1\xfa?"},
    });
}

// Characters of several bytes give the same text written raw, as the reader takes them a
// run at a time, and as \'hh escapes, which it takes a byte at a time; so do bytes of no
// character among them.
TEST(RtfReaderTest, CharactersOfSeveralBytesGiveTheSameTextRawAndEscaped) {
    struct Sample {
        unsigned codePage;
        std::string bytes; // no backslash or brace among them, which raw would be markup
    };
    const Sample samples[] = {
        {65001, "\xc3\x91"
                "a\xe6\x97\xa5\xf0\x9f\x98\x80\xe6\x97"
                "b\x80\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"},
        {54936, "\x81\x30\x88\x35\xa8\xb2\xc8\xd5\x95\x32\x82\x36\x81\x30"
                "a\x81"
                "b\xff"},
        {51932, "\x8f\xaa\xd0\xc6\xfc\xa4\xa2\x8e\xb1\x8f\xa1"
                "a\xa4"
                "b"},
        {932, "\x82\xa0\xb1\x88\x9f\xf0\x40\x85\x40\x82"
              "a\x81\x7f"},
        {950, "\xa4\xa4\x84\x68\xfa\x40\xa4"
              "a\xc6\xa1"},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.codePage);
        const std::string head = "{\\rtf1\\ansicpg" + std::to_string(sample.codePage) + " ";
        std::string escaped = head;
        for (const char c : sample.bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                escaped += c;
            } else {
                const char hex[] = "0123456789abcdef";
                escaped += std::string("\\'") + hex[byte >> 4] + hex[byte & 15];
            }
        }
        EXPECT_EQ(rtfToText(head + sample.bytes + "}"), rtfToText(escaped + "}"));
    }
}

// Each byte of a code page is one character, at most 3 bytes of UTF-8, so the text stays
// within a bound of what was read whatever the input.
TEST(RtfReaderTest, RandomBytesGiveTextOfBoundedSize) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string rtf = "{\\rtf";
    while (rtf.size() < 1'000'000) {
        rtf.push_back(static_cast<char>(byte(random)));
    }
    EXPECT_LE(rtfToText(rtf).size(), 3 * rtf.size());
    EXPECT_LE(rtfToText("{\\rtf1\\ansicpg932 " + rtf).size(), 3 * rtf.size());
}

// The words the reader knows are found, each with what it does, and no word like them.
TEST(RtfKeywordTest, FindsTheKnownWordsAndNoOther) {
    using Kind = RtfKeyword::Kind;
    const std::pair<const char*, Kind> words[] = {
        {"par", Kind::ParagraphEnd},
        {"pard", Kind::ParagraphReset},
        {"pa", Kind::Unknown},
        {"line", Kind::LineBreak},
        {"sect", Kind::SectionEnd},
        {"sectd", Kind::Unknown},
        {"cell", Kind::CellEnd},
        {"cellx", Kind::CellBoundary},
        {"trowd", Kind::RowDefaults},
        {"generator", Kind::DocumentInfo},
        {"title", Kind::DocumentInfo},
        {"nestcell", Kind::CellEnd},
        {"row", Kind::RowEnd},
        {"intbl", Kind::InTable},
        {"itap", Kind::TableDepth},
        {"u", Kind::Unicode},
        {"uc", Kind::FallbackCount},
        {"ul", Kind::Unknown},
        {"f", Kind::Font},
        {"fs", Kind::Unknown},
        {"fcharset", Kind::FontCharset},
        {"bin", Kind::Binary},
        {"nesttableprops", Kind::ReadStarred},
        {"listoverridetable", Kind::Skip},
        {"listoverridetables", Kind::Unknown},
        {"emdash", Kind::Character},
        {"Par", Kind::Unknown},
        {"", Kind::Unknown},
    };
    for (const auto& [word, kind] : words) {
        EXPECT_EQ(RtfKeyword::find(word).kind, kind) << word;
    }
    EXPECT_EQ(RtfKeyword::find("emdash").value, U'\u2014');
}

TEST(RtfReaderTest, RecognisesRtf) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"{\\rtf1\\ansi x}", true}, {"{\\rtf", true},           {"", false},
        {"{\\rt", false},           {" {\\rtf1 x}", false},     {"{\\RTF1 x}", false},
        {"ID\tName\r\n", false},    {"\\rtf1 {\\rtf1}", false},
    };
    for (const auto& [content, isRtf] : cases) {
        EXPECT_EQ(looksLikeRtf(content), isRtf) << content;
    }
}

} // namespace
} // namespace quorvel
