#include "table/RtfReader.h"

#include "TestText.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using test::repeat;

struct Case {
    const char* name;
    std::string rtf;
    std::string text;
};

void expectTexts(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfToText(c.rtf), c.text);
    }
}

TEST(RtfReaderTest, ReadsTextConstructs) {
    expectTexts({
        {"plain", R"({\rtf1 ID	Name})", "ID\tName"},
        {"par and line", R"({\rtf1 a\par b\line c\par})", "a\r\nb\r\nc\r\n"},
        {"backslash before a raw break", "{\\rtf1 a\\\r\nb\\\nc}", "a\r\nb\r\nc"},
        {"tab", R"({\rtf1 a\tab b})", "a\tb"},
        {"hex escapes", R"({\rtf1 \'e9\'C4\'41\'ff\'00})",
         std::string("\xe9\xc4"
                     "A\xff",
                     4) +
             '\0'},
        {"escaped backslash and braces", R"({\rtf1 \\ \{\}})", "\\ {}"},
        {"symbols", R"({\rtf1 a\~b\_c\-d})", "a b-cd"},
        {"one delimiter space", R"({\rtf1 \b bold\b0  two})", "bold two"},
        {"number ends a word", R"({\rtf1 \fs24x\f-1y})", "xy"},
        {"raw CR and LF", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
        {"unknown words", R"({\rtf1\ansi\deff0 {\b\i\ul x\ulnone}\foo123 y\qc-})", "xy-"},
        {"nested plain groups", R"({\rtf1 a{b{c}d}e})", "abcde"},
    });
}

TEST(RtfReaderTest, KeepsUnicodeFallback) {
    expectTexts({
        {"default count", R"({\rtf1 \u8364?x})", "?x"},
        {"delimiter before fallback", R"({\rtf1 \u8364 ?x})", "?x"},
        {"hex fallback", R"({\rtf1 \u8364\'80})", "\x80"},
        {"negative value", R"({\rtf1 \u-4064\'bf})", "\xbf"},
        {"count of two", R"({\rtf1 \uc2\u8364 EUx})", "EUx"},
        {"count restored on close", R"({\rtf1 {\uc2 \u8364 EU}\u8364 ?x})", "EU?x"},
        {"count zero", R"({\rtf1 \uc0\u8364 x})", "x"},
        {"alternate destination", R"({\rtf1 {\upr{a}{\*\ud{\u228 b}}}})", "a"},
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
        {"unknown starred", R"({\rtf1{\*\mydest {a}b}x})", "x"},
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

TEST(RtfReaderTest, RandomBytesGiveNoMoreTextThanInput) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string rtf = "{\\rtf";
    while (rtf.size() < 1'000'000) {
        rtf.push_back(static_cast<char>(byte(random)));
    }
    EXPECT_LE(rtfToText(rtf).size(), rtf.size());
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
