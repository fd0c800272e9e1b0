// Tables with a byte-order mark, as Windows programs write them: read as the text they are,
// in the program's code page as RTF text is, and written back by Save in their encoding,
// byte for byte where their lines end in CR LF. fixtures/README.md tells each fixture's
// writer.

#include "table/RowMask.h"
#include "table/ShownText.h"
#include "table/TableDocument.h"
#include "table/TextEncoding.h"
#include "table/UnicodeReader.h"
#include "table/UnicodeWriter.h"
#include "table/files/TableError.h"
#include "tests/support/ProgramText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"
#include "tests/support/TextDifference.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

using test::errorOf;
using test::programText;
using test::TempDir;

std::string fixture(std::string_view name) {
    return std::string(QUORVEL_FIXTURES_DIR) + "/" + std::string(name);
}

std::vector<std::string> linesOf(const TableDocument& document) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.emplace_back(document.MyEdit().line(i));
    }
    return lines;
}

// The file's bytes as Save writes them: each line of its units followed by CR LF, told
// unit by unit without the program's text.
std::string withCrLf(const std::string& file, TextEncoding encoding) {
    const std::size_t unit = unitSize(encoding);
    const std::size_t mark = byteOrderMark(encoding).size();
    auto unitAt = [&](std::size_t at) {
        char32_t value = 0;
        for (std::size_t i = 0; i < unit; ++i) {
            const std::size_t byte = bigEndian(encoding) ? unit - 1 - i : i;
            value |= static_cast<char32_t>(static_cast<unsigned char>(file[at + byte])) << (8 * i);
        }
        return value;
    };
    auto encoded = [&](char32_t c) {
        char bytes[4];
        return std::string(bytes, encodeCharacter(c, encoding, bytes));
    };
    std::string saved = file.substr(0, mark);
    bool lineOpen = false;
    for (std::size_t at = mark; at < file.size(); at += unit) {
        const char32_t c = unitAt(at);
        const bool crLf = c == '\r' && at + unit < file.size() && unitAt(at + unit) == '\n';
        if (c == '\n' || c == '\r') {
            saved += encoded('\r') + encoded('\n');
            at += crLf ? unit : 0;
            lineOpen = false;
        } else {
            saved += file.substr(at, unit);
            lineOpen = true;
        }
    }
    return lineOpen ? saved + encoded('\r') + encoded('\n') : saved;
}

struct WriterTable {
    const char* file;
    TextEncoding encoding;
    // The lines in UTF-8, and in Windows-1252 (a character it lacks as "?").
    std::vector<std::string> lines;
    std::vector<std::string> cp1252;
};

const std::vector<WriterTable>& writerTables() {
    static const std::vector<WriterTable> tables = {
        {"excel-unicode-text.txt",
         TextEncoding::Utf16Le,
         {"ID\tName\tb0\tb1\tb2", "1\tCaf\u00e9\t1\t0\t1",
          "2\t\u041f\u0435\u0449\u0435\u0440\u0430\t0\t0\t1", "3\t\u68ee\u6797\t1\t1\t",
          "4\t\"Dragon \"\"F\u00e1fnir\"\"\"\t\uff10\t1\t0"},
         {"ID\tName\tb0\tb1\tb2", "1\tCaf\xe9\t1\t0\t1", "2\t??????\t0\t0\t1", "3\t??\t1\t1\t",
          "4\t\"Dragon \"\"F\xe1"
          "fnir\"\"\"\t?\t1\t0"}},
        {"notepad-utf16be.txt",
         TextEncoding::Utf16Be,
         {"ID\tName\tb0\tb1", "1\tSm\u00edle \U0001f600\t0\t1", "2\t\u00c5se\t1\t1"},
         {"ID\tName\tb0\tb1", "1\tSm\xedle ?\t0\t1", "2\t\xc5se\t1\t1"}},
        {"notepad-utf8-bom.txt",
         TextEncoding::Utf8,
         {"ID\tName\tb0\tb1", "1\tZa\u017c\u00f3\u0142\u0107\t0\t0",
          "2\t\u0391\u03b8\u03ae\u03bd\u03b1\t1\t0"},
         {"ID\tName\tb0\tb1", "1\tZa?\xf3??\t0\t0", "2\t?????\t1\t0"}},
        {"iconv-utf32.txt",
         TextEncoding::Utf32Le,
         {"ID\tName\tb0", "1\t\u00dcber\t1", "2\t\u3042\t0"},
         {"ID\tName\tb0",
          "1\t\xdc"
          "ber\t1",
          "2\t?\t0"}},
    };
    return tables;
}

// Each writer's table gives its lines, with no mark in the first title, and the grid the
// same table gives as 8-bit text; Save writes the file back as it was but for its line
// breaks, which become CR LF, and what it writes loads again as the same lines.
TEST(UnicodeTableTest, EachWritersTableLoadsAsItsTextAndSavesBackAsItWas) {
    if (!programText("", "")) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    TempDir dir;
    for (const WriterTable& table : writerTables()) {
        SCOPED_TRACE(table.file);
        std::vector<std::string> expected;
        std::string asText;
        for (std::size_t i = 0; i < table.lines.size(); ++i) {
            expected.push_back(*programText(table.lines[i], table.cp1252[i]));
            asText += expected.back() + "\r\n";
        }
        const std::string original = TempDir::read(fixture(table.file));
        ASSERT_EQ(encodingNamedBy(original), table.encoding);

        TableDocument document;
        document.Load(fixture(table.file));
        EXPECT_EQ(linesOf(document), expected);
        document.FillGridFromText();
        TableDocument plain;
        TempDir::write(dir.file("plain.txt"), asText);
        plain.Load(dir.file("plain.txt"));
        plain.FillGridFromText();
        for (int row = 0; row < CellGrid::RowCount; ++row) {
            for (int col = 0; col < CellGrid::ColCount; ++col) {
                EXPECT_EQ(document.MyGrid().cell(col, row), plain.MyGrid().cell(col, row))
                    << col << ", " << row;
            }
            EXPECT_EQ(RowMask(document.MyGrid(), row), RowMask(plain.MyGrid(), row)) << row;
        }

        const std::string saved = dir.file("saved.txt");
        document.Save(saved);
        EXPECT_EQ(TempDir::read(saved), withCrLf(original, table.encoding));
        TableDocument again;
        again.Load(saved);
        EXPECT_EQ(linesOf(again), expected);
    }
}

// The Excel export's lines all end in CR LF: Save gives it back byte for byte, the
// characters the program's code page lacks included, and so for the save of a save.
TEST(UnicodeTableTest, ATableWhoseLinesEndInCrLfIsSavedByteForByte) {
    TempDir dir;
    const std::string original = TempDir::read(fixture("excel-unicode-text.txt"));
    TableDocument document;
    document.Load(fixture("excel-unicode-text.txt"));
    document.Save(dir.file("LvlTypes.txt"));
    EXPECT_EQ(TempDir::read(dir.file("LvlTypes.txt")), original);
    document.Load(dir.file("LvlTypes.txt"));
    document.Save(dir.file("LvlTypes.txt"));
    EXPECT_EQ(TempDir::read(dir.file("LvlTypes.txt")), original);
}

struct BrokenCase {
    const char* name;
    std::string file;         // lines that end in CR LF, so that Save gives the file back
    std::string text;         // in the program's text, whatever its code page: each "?" one stretch
    bool savedAsRead = false; // given back though its last line has no break
};

// Bytes that are no character become one "?" each stretch, as RTF's do, and Save writes
// them back as they were, in a file that loads as the same lines.
TEST(UnicodeTableTest, BytesOfNoCharacterAreQuestionMarksAndSavedBackAsTheyWere) {
    using namespace std::string_literals;
    const BrokenCase cases[] = {
        {"UTF-16 LE: a first half alone",
         "\xff\xfe\x00\xd8"
         "a\0\r\0\n\0"s,
         "?a\r\n"},
        {"UTF-16 LE: a second half alone",
         "\xff\xfe"
         "a\0\x00\xdc\r\0\n\0"s,
         "a?\r\n"},
        {"UTF-16 LE: two first halves", "\xff\xfe\x3d\xd8\x3d\xd8\x00\xde\r\0\n\0"s,
         std::string("?") + *programText("\U0001f600", "?") + "\r\n"},
        {"UTF-16 BE: a first half before a break", "\xfe\xff\xd8\x3d\0\r\0\n"s, "?\r\n"},
        {"UTF-16 LE: a byte over at the end, which ends the saved file too",
         "\xff\xfe"
         "a\0\r\0\n\0"
         "b"s,
         "a\r\n?", true},
        {"UTF-16 BE: a line that ends in a byte over", "\xfe\xff\0a\0\r\0\n\0b\x01"s, "a\r\nb?",
         true},
        {"UTF-16 LE: a first half at the very end",
         "\xff\xfe"
         "a\0\r\0\n\0\x3d\xd8"s,
         "a\r\n?"},
        {"UTF-8: a stray continuation byte",
         "\xef\xbb\xbf"
         "a\x80"
         "b\r\n"s,
         "a?b\r\n"},
        {"UTF-8: a character cut before another",
         "\xef\xbb\xbf\xe6\x97"
         "a\r\n"s,
         "?a\r\n"},
        {"UTF-8: overlong, a surrogate and past U+10FFFF",
         "\xef\xbb\xbf\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80\r\n"s, "?????????\r\n"},
        {"UTF-8: a character cut at the very end",
         "\xef\xbb\xbf"
         "a\r\n\xf0\x9f\x98"s,
         "a\r\n?"},
    };
    TempDir dir;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::write(dir.file("broken.txt"), c.file);
        TableDocument document;
        document.Load(dir.file("broken.txt"));
        EXPECT_EQ(document.MyEdit().text(), c.text);
        document.Save(dir.file("saved.txt"));
        const std::string saved = TempDir::read(dir.file("saved.txt"));
        const bool endsInCrLf = c.text.ends_with("\r\n");
        EXPECT_EQ(saved,
                  endsInCrLf || c.savedAsRead ? c.file : withCrLf(c.file, encodingNamedBy(c.file)));
        TableDocument again;
        again.Load(dir.file("saved.txt"));
        EXPECT_EQ(linesOf(again), linesOf(document));
    }
}

// A file that begins like UTF-32 is read as UTF-32 when it is, and refused when it holds a
// unit of no character, the lines before kept: read as UTF-16 it would be NUL bytes.
TEST(UnicodeTableTest, Utf32IsReadOrRefused) {
    using namespace std::string_literals;
    TempDir dir;
    const std::string path = dir.file("LvlTypes.txt");
    TempDir::write(path, "\0\0\xfe\xff\0\0\0a\0\0\0\t\0\x01\xf6\0\0\0\0\r\0\0\0\n"s);
    TableDocument document;
    document.Load(path);
    EXPECT_EQ(document.MyEdit().text(), "a\t" + *programText("\U0001f600", "?") + "\r\n");
    const std::string refused[] = {
        "\xff\xfe\0\0a\0b\0"s,            // UTF-16 LE whose first character is NUL
        "\xff\xfe\0\0a\0\0\0\0\xd8\0\0"s, // a surrogate
        "\0\0\xfe\xff\0\0\0a\0\0\0"s,     // a unit cut at the end
        "\0\0\xfe\xff\0\x11\0\0"s,        // past U+10FFFF
    };
    for (const std::string& file : refused) {
        SCOPED_TRACE(shownText(file));
        TempDir::write(path, file);
        EXPECT_EQ(errorOf([&] { document.Load(path); }), "Failed to Load Stream");
        EXPECT_EQ(document.MyEdit().lineCount(), 1u);
    }
}

TEST(UnicodeTableTest, TheByteOrderMarkNamesTheEncoding) {
    using namespace std::string_literals;
    const std::pair<std::string, TextEncoding> heads[] = {
        {"\xef\xbb\xbfID"s, TextEncoding::Utf8},
        {"\xff\xfeI\0"s, TextEncoding::Utf16Le},
        {"\xfe\xff\0I"s, TextEncoding::Utf16Be},
        {"\xff\xfe\0\0"s, TextEncoding::Utf32Le},
        {"\xff\xfe\0"s, TextEncoding::Utf16Le}, // too short for UTF-32
        {"\0\0\xfe\xff"s, TextEncoding::Utf32Be},
        {"\xef\xbb"s, TextEncoding::Bytes},
        {"ID\tName"s, TextEncoding::Bytes},
        {"{\\rtf1"s, TextEncoding::Bytes},
        {""s, TextEncoding::Bytes},
    };
    for (const auto& [head, encoding] : heads) {
        EXPECT_EQ(encodingNamedBy(head), encoding) << shownText(head);
    }
}

// The text and what Save writes of file read a piece at a time.
struct ReadBack {
    std::string text;
    std::string saved;
};

ReadBack readInPieces(const std::string& file) {
    const TextEncoding encoding = encodingNamedBy(file);
    UnicodeReader reader(encoding, file.size(),
                         [&](std::uint64_t offset, char* data, std::size_t size) {
                             ASSERT_LE(offset + size, file.size());
                             std::memcpy(data, file.data() + offset, size);
                         });
    ReadBack back;
    const TextBlock text = reader.takeText();
    back.text = std::string(text.view());
    const LostCharacters lost = reader.takeLost();
    const std::function<void(std::string_view)> write = [&](std::string_view piece) {
        back.saved += piece;
    };
    UnicodeWriter(encoding, lost, write).write(back.text);
    return back;
}

// Wherever a piece of the file ends, in a character or between two, the text is that of
// the whole, and Save gives the file back.
TEST(UnicodeTableTest, AFileReadAPieceAtATimeGivesTheTextOfTheWhole) {
    constexpr std::size_t Piece = std::size_t{1} << 20; // the reader's piece
    const std::string smile = *programText("\U0001f600", "?");
    for (const TextEncoding encoding : {TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                                        TextEncoding::Utf8, TextEncoding::Utf32Be}) {
        const std::size_t unit = unitSize(encoding);
        auto encode = [&](std::u32string_view text) {
            std::string bytes;
            for (const char32_t c : text) {
                char out[4];
                bytes.append(out, encodeCharacter(c, encoding, out));
            }
            return bytes;
        };
        for (std::size_t before = 0; before <= 8; before += unit) {
            SCOPED_TRACE(std::to_string(static_cast<int>(encoding)) + ": " +
                         std::to_string(before) + " bytes before a piece's end");
            // The first piece ends that far past the mark: a character begins this far
            // before its end.
            const std::size_t filler = (Piece - before) / unit;
            const std::string file = std::string(byteOrderMark(encoding)) +
                                     encode(std::u32string(filler, U'a')) +
                                     encode(U"\U0001f600\u00e9\r\nz\r\n");
            const ReadBack back = readInPieces(file);
            EXPECT_TRUE(test::sameText(back.text, std::string(filler, 'a') + smile +
                                                      *programText("\u00e9", "\xe9") +
                                                      "\r\nz\r\n"));
            EXPECT_TRUE(test::sameText(back.saved, file));
        }
    }
}

} // namespace
} // namespace quorvel
