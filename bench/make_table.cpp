// Writes a level-types table of a given number of lines for the benchmarks: a title line
// and records of 36 TAB-separated fields, CR LF breaks, about 190 bytes a line. Given a
// shape, the same table as an RTF table of one cell a field, as a word processor writes
// it (a row definition of 36 cells, then the cells, each in a group of its own):
// "rtf-raw" with accented names and descriptions as raw Windows-1252 bytes, "rtf-escapes"
// with them as \'hh escapes and \uN characters with their fallbacks.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Shape { Plain, RtfRaw, RtfEscapes };

// A small fixed generator, so that every run measures the same table.
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Text written as the shape writes it: plain, with raw Windows-1252 bytes, or escaped.
struct Words {
    const char* plain;
    const char* raw;
    const char* escaped;
};

const char* wordsOf(const Words& words, Shape shape) {
    switch (shape) {
    case Shape::Plain:
        return words.plain;
    case Shape::RtfRaw:
        return words.raw;
    case Shape::RtfEscapes:
        break;
    }
    return words.escaped;
}

constexpr Words NamePrefix = {"LevelType_", "Niveau_d\xe9j\xe0_", "Niveau_d\\'e9j\\'e0_"};
constexpr Words DescriptionHead = {
    "Description of level type ",
    "Description du type \xab\xa0niveau\xa0\xbb d\xe9j\xe0 \xe9prouv\xe9 ",
    "\\u1054\\'3f\\u1087\\'3f\\u1080\\'3f\\u1089\\'3f\\u1072\\'3f\\u1085\\'3f\\u1080\\'3f"
    "\\u1077\\'3f \\'ab\\'a0niveau\\'a0\\'bb d\\'e9j\\'e0 "};
constexpr Words DescriptionTail = {
    ", made for measuring",
    ", fa\xe7onn\xe9 pour \xeatre mesur\xe9 \x96 \x93\xe0 la m\xeame \xe9"
    "chelle\x94",
    ", fa\\'e7onn\\'e9 pour \\'eatre mesur\\'e9 \\endash  \\u8220\\'93\\'e0 la m\\'eame "
    "\\'e9chelle\\u8221\\'94"};

// The text of one field of line i.
void appendField(std::string& out, std::uint64_t i, int field, Shape shape, std::uint32_t& state) {
    if (i == 0) {
        out += "Column";
        appendNumber(out, static_cast<std::uint64_t>(field));
    } else if (field == 1) {
        out += wordsOf(NamePrefix, shape);
        appendNumber(out, i);
    } else if (field == 2) {
        out += wordsOf(DescriptionHead, shape);
        appendNumber(out, i % 977);
        out += wordsOf(DescriptionTail, shape);
    } else if (field <= 34) {
        // Mostly flags, some values, some that only look like "0".
        static const char* const values[] = {"0",  "0",    "0",     "1",  "1",     "00",
                                             "12", "3456", "255",   "7",  "99999", "1024",
                                             "0 ", "O",    "65535", "100"};
        out += values[nextRandom(state) % 16];
    } else {
        appendNumber(out, nextRandom(state));
    }
}

constexpr const char* RtfHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}\r\n"
    "{\\stylesheet{\\s0\\snext0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\snext1 Table Contents;}}\r\n"
    "{\\*\\generator make_table;}\\paperw23811\\paperh16838\\margl1134\\margr1134\\sectd\r\n";
constexpr const char* RtfTail = "\\pard\\plain\\s0\\par}\r\n";

void appendLine(std::string& line, std::uint64_t i, Shape shape, std::uint32_t& state) {
    if (shape == Shape::Plain) {
        for (int field = 1; field <= 36; ++field) {
            if (field > 1) {
                line += '\t';
            }
            appendField(line, i, field, shape, state);
        }
        line += "\r\n";
        return;
    }
    line += "\\trowd\\trgaph108\\trleft-108\\trpaddl108\\trpaddr108";
    for (int field = 1; field <= 36; ++field) {
        line += "\\cellx";
        appendNumber(line, static_cast<std::uint64_t>(field) * 598);
    }
    line += "\r\n\\pard\\plain\\ltrpar\\ql\\intbl\\f0\\fs20 ";
    for (int field = 1; field <= 36; ++field) {
        line += "{\\f0 ";
        appendField(line, i, field, shape, state);
        line += "\\cell }";
    }
    line += "{\\row }\r\n";
}

} // namespace

int main(int argc, char** argv) {
    Shape shape = Shape::Plain;
    if (argc == 4 && std::strcmp(argv[3], "rtf-raw") == 0) {
        shape = Shape::RtfRaw;
    } else if (argc == 4 && std::strcmp(argv[3], "rtf-escapes") == 0) {
        shape = Shape::RtfEscapes;
    } else if (argc != 3) {
        std::fputs("usage: make_table LINES FILE [rtf-raw|rtf-escapes]\n", stderr);
        return 2;
    }
    const std::uint64_t lineCount = std::strtoull(argv[1], nullptr, 10);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    std::uint32_t state = 2463534242u;
    std::string line = shape == Shape::Plain ? "" : RtfHead;
    for (std::uint64_t i = 0; i < lineCount; ++i) {
        appendLine(line, i, shape, state);
        if (i + 1 == lineCount && shape != Shape::Plain) {
            line += RtfTail;
        }
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
            std::perror(argv[2]);
            return 1;
        }
        line.clear();
    }
    if (std::fclose(file) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
