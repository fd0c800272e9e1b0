// Writes a level-types table of a given number of lines for the benchmarks: a title line
// and records of 36 TAB-separated fields, CR LF breaks, about 190 bytes a line. Given a
// shape, the same table as an RTF table of one cell a field, as a word processor writes
// it (a row definition of 36 cells, then the cells, each in a group of its own):
// "rtf-raw" with accented names and descriptions as raw Windows-1252 bytes, "rtf-escapes"
// with them as \'hh escapes and \uN characters with their fallbacks. Or a table of a few
// fields a line as RTF paragraphs of raw 8-bit text, most of it not ASCII: "rtf-dense" in
// Windows-1252, about 55 bytes above 0x7F a line; "rtf-utf8", "rtf-gb18030" and
// "rtf-eucjp" of Japanese and accented Latin text in code pages whose characters take up to
// three or four bytes (\ansicpg65001, 54936, 51932). Or "utf16": the table of 36 fields,
// its names in Latin and Japanese, as UTF-16 LE with a byte-order mark, as Excel's
// "Unicode Text" is.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Shape { Plain, RtfRaw, RtfEscapes, RtfDense, RtfUtf8, RtfGb18030, RtfEucJp, Utf16 };

// The shapes by name, with the RTF that begins a document of the paragraph shapes.
struct Named {
    const char* name;
    Shape shape;
};
constexpr Named Shapes[] = {
    {"rtf-raw", Shape::RtfRaw},
    {"rtf-escapes", Shape::RtfEscapes},
    {"rtf-dense", Shape::RtfDense},
    {"rtf-utf8", Shape::RtfUtf8},
    {"rtf-gb18030", Shape::RtfGb18030},
    {"rtf-eucjp", Shape::RtfEucJp},
    {"utf16", Shape::Utf16},
};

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
    case Shape::RtfRaw:
        return words.raw;
    case Shape::RtfEscapes:
        return words.escaped;
    default:
        break;
    }
    return words.plain;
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
        // The UTF-16 table's names in Latin and Japanese: "\u00d1and\u00fa_\u65e5\u672c_".
        out += shape == Shape::Utf16 ? "\xc3\x91"
                                       "and\xc3\xba_\xe6\x97\xa5\xe6\x9c\xac_"
                                     : wordsOf(NamePrefix, shape);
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

// The name, the head and the tail of the description in each paragraph shape, and the code
// page its document names.
struct ParagraphWords {
    Shape shape;
    const char* codePage;
    const char* name;
    const char* head;
    const char* tail;
};

constexpr ParagraphWords Paragraphs[] = {
    {Shape::RtfDense, "1252",
     "\xd1"
     "and\xfa_\xc6r\xf8sk\xf8"
     "bing_",
     "\xab\xc6sth\xe9tique\xbb \xff \xc9\xc8\xca\xcb \xc0\xc2\xc4\xc5 \xe7\xe0\xe9\xe8\xea\xeb "
     "\xef\xee\xf4\xf6\xfb\xfc\xf9 \xdf \xf0\xfe \xd0\xde ",
     " \xbf\xa1\xb5\xb1\xd7\xf7\xbc\xbd\xbe\xb0 \x97 \xab"
     "d\xe9j\xe0\xbb \xa9\xae"},
    {Shape::RtfUtf8, "65001",
     "\xc3\x91"
     "and\xc3\xba_\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e_",
     "\xe6\x9d\xb1\xe4\xba\xac\xe3\x81\xae\xe8\xa1\xa8\xe3\x81\xa7\xe4\xbd\x9c\xe3\x82\x89\xe3\x82"
     "\x8c\xe3\x81\x9f\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\xa8\xe4\xbb\xae\xe5\x90\x8d\xe3\x81\xae\xe8"
     "\xaa\xac\xe6\x98\x8e\xe3\x80\x81\xc3\xa9 \xc3\xa0 \xc3\xbc \xe7\x95\xaa\xe5\x8f\xb7 ",
     " \xe3\x81\xae\xe6\x9c\xab\xe5\xb0\xbe\xe3\x81\xa7\xe3\x81\x99"},
    {Shape::RtfGb18030, "54936",
     "\x81"
     "0\x88"
     "5and\xa8\xb2_\xc8\xd5\xb1\xbe\xd5Z_",
     "\x96|"
     "\xbe\xa9\xa4\xce\xb1\xed\xa4\xc7\xd7\xf7\xa4\xe9\xa4\xec\xa4\xbf\x9dh\xd7\xd6\xa4\xc8\x81"
     "\xa2\xc3\xfb\xa4\xce\xd5h\xc3\xf7\xa1\xa2\xa8\xa6 \xa8\xa4 \xa8\xb9 \xb7\xac\xba\xc5 ",
     " \xa4\xce\xc4\xa9\xce\xb2\xa4\xc7\xa4\xb9"},
    {Shape::RtfEucJp, "51932",
     "\x8f\xaa\xd0"
     "and\x8f\xab\xe2_\xc6\xfc\xcb\xdc\xb8\xec_",
     "\xc5\xec\xb5\xfe\xa4\xce\xc9\xbd\xa4\xc7\xba\xee\xa4\xe9\xa4\xec\xa4\xbf\xb4\xc1\xbb\xfa\xa4"
     "\xc8\xb2\xbe\xcc\xbe\xa4\xce\xc0\xe2\xcc\xc0\xa1\xa2\x8f\xab\xb1 \x8f\xab\xa2 \x8f\xab\xe4 "
     "\xc8\xd6\xb9\xe6 ",
     " \xa4\xce\xcb\xf6\xc8\xf8\xa4\xc7\xa4\xb9"},
};

const ParagraphWords* paragraphWordsOf(Shape shape) {
    for (const ParagraphWords& words : Paragraphs) {
        if (words.shape == shape) {
            return &words;
        }
    }
    return nullptr;
}

// A line of the paragraph shapes: the name, the description and three flags.
void appendParagraph(std::string& line, std::uint64_t i, const ParagraphWords& words,
                     std::uint32_t& state) {
    line += "\\pard\\plain\\f0 ";
    if (i == 0) {
        line += "Name\\tab Description\\tab b0\\tab b1\\tab b2";
    } else {
        line += words.name;
        appendNumber(line, i);
        line += "\\tab ";
        line += words.head;
        appendNumber(line, i % 977);
        line += words.tail;
        for (int flag = 0; flag < 3; ++flag) {
            line += nextRandom(state) % 2 == 0 ? "\\tab 0" : "\\tab 1";
        }
    }
    line += "\\par\r\n";
}

// The UTF-16 LE of UTF-8 text.
std::string utf16Of(const std::string& utf8) {
    std::string out;
    auto unit = [&out](char32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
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
    if (const ParagraphWords* words = paragraphWordsOf(shape)) {
        appendParagraph(line, i, *words, state);
        return;
    }
    if (shape == Shape::Plain || shape == Shape::Utf16) {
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
    bool named = argc == 3;
    for (const Named& n : Shapes) {
        if (argc == 4 && std::strcmp(argv[3], n.name) == 0) {
            shape = n.shape;
            named = true;
        }
    }
    if (!named) {
        std::fputs("usage: make_table LINES FILE [rtf-raw|rtf-escapes|rtf-dense|rtf-utf8|"
                   "rtf-gb18030|rtf-eucjp|utf16]\n",
                   stderr);
        return 2;
    }
    const std::uint64_t lineCount = std::strtoull(argv[1], nullptr, 10);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    std::uint32_t state = 2463534242u;
    const ParagraphWords* const paragraphs = paragraphWordsOf(shape);
    const bool rtf = shape != Shape::Plain && shape != Shape::Utf16;
    std::string line;
    if (paragraphs != nullptr) {
        line = std::string("{\\rtf1\\ansi\\ansicpg") + paragraphs->codePage +
               "\\deff0\\uc1{\\fonttbl{\\f0\\fnil Noto Sans;}}\r\n{\\*\\generator make_table;}"
               "\\paperw11906\\paperh16838\\sectd\r\n";
    } else if (rtf) {
        line = RtfHead;
    } else if (shape == Shape::Utf16) {
        line = "\xff\xfe";
    }
    for (std::uint64_t i = 0; i < lineCount; ++i) {
        std::string text;
        appendLine(text, i, shape, state);
        line += shape == Shape::Utf16 ? utf16Of(text) : text;
        if (i + 1 == lineCount && rtf) {
            line += paragraphs != nullptr ? "}\r\n" : RtfTail;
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
