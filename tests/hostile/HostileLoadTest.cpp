// Files made to break the loader, each loaded from disk through Load: every one ends in
// its lines, and the memory it took at its peak grows with the file, not beyond.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/AllocationMeter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"

#include <atomic>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using test::repeat;

using test::AllocationMeter;
using test::TempDir;

// Lines as their count and their text joined by LF, which no line holds: a file of
// millions of empty lines is then compared without millions of strings.
struct Lines {
    std::size_t count = 0;
    std::string joined;
    bool operator==(const Lines&) const = default;
};

Lines linesFrom(std::initializer_list<std::string> lines) {
    Lines out;
    for (const std::string& line : lines) {
        out.joined += (out.count++ ? "\n" : "") + line;
    }
    return out;
}

std::string randomBytes(std::size_t size, std::string prefix) {
    std::mt19937 random(7u); // fixed, so that a failure can be repeated
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes = std::move(prefix);
    while (bytes.size() < size) {
        bytes.push_back(static_cast<char>(byte(random)));
    }
    return bytes;
}

// The lines of plain text, split one byte at a time: CR LF, CR and LF each end a line.
Lines splitPlainly(const std::string& text) {
    Lines lines;
    bool open = false; // a line has begun that no break has ended yet
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!open) {
            lines.joined += lines.count++ ? "\n" : "";
            open = true;
        }
        if (text[i] == '\r' || text[i] == '\n') {
            open = false;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines.joined += text[i];
        }
    }
    return lines;
}

Lines linesOf(const TableDocument& document) {
    Lines lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.joined += lines.count++ ? "\n" : "";
        lines.joined += document.MyEdit().line(i);
    }
    return lines;
}

struct HostileFile {
    const char* name;
    std::function<std::string()> content;
    // The lines Load must give; when not set, those of splitting the content plainly.
    std::optional<Lines> lines;
    // Memory at the peak of Load, per byte of the file. The file is read whole and its
    // text kept in one block with a few bytes of index for each stretch of it, nothing per
    // line; RTF needs its content and its text at once.
    std::size_t bytesPerByte = 4;
};

const std::vector<HostileFile>& hostileFiles() {
    static const std::vector<HostileFile> files = {
        {"RTF nested 300,000 groups deep",
         [] { return "{\\rtf1 " + repeat("{", 300'000) + "x" + repeat("}", 300'000) + "}"; },
         linesFrom({"x"})},
        {"RTF groups never closed", [] { return "{\\rtf1 " + repeat("{\\b ", 300'000) + "x"; },
         linesFrom({"x"})},
        {"RTF \\bin with a huge count",
         [] { return std::string("{\\rtf1 a\\par b\\bin99999999999999999999 {}\\par c}"); },
         linesFrom({"a", "b"})},
        {"RTF \\' at the end", [] { return std::string("{\\rtf1 a\\tab b\\'"); },
         linesFrom({"a\tb"})},
        {"RTF absurd \\uN and \\ucN",
         [] {
             return std::string("{\\rtf1 \\uc99999999999\\u-99999999999?\\uc-5\\u2147483648 "
                                "\\u-2147483649 y}");
         },
         // The fallback of the first stands for it; the others have none.
         linesFrom({"???y"})},
        {"RTF 300,000 groups each changing the font and \\uc",
         [] {
             return "{\\rtf1{\\fonttbl{\\f1\\fcharset204 C;}}" +
                    repeat("{\\f1\\uc2 {\\f0\\uc1 ", 150'000) + "\\'cf";
         },
         linesFrom({"\u00cf"})},
        {"RTF 200,000 fonts each naming a code page",
         [] {
             std::string rtf = "{\\rtf1{\\fonttbl";
             for (int font = 0; font < 200'000; ++font) {
                 rtf += "{\\f" + std::to_string(font) + "\\fcharset204 F;}";
             }
             // Past the fonts kept, the document's code page.
             return rtf + "}\\f5\\'cf\\f199999\\'cf}";
         },
         linesFrom({"\u041f\u00cf"})},
        {"RTF 200,000 fonts naming 16 code pages in turn",
         [] {
             const int pages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257,
                                  1258, 874,  932,  936,  949,  950,  437,  850};
             std::string rtf = "{\\rtf1{\\fonttbl";
             for (int font = 0; font < 200'000; ++font) {
                 rtf += "{\\f" + std::to_string(font) + "\\cpg" + std::to_string(pages[font % 16]) +
                        " F;}";
             }
             return rtf + "}\\f1\\'cf\\f10\\'82\\'a0}";
         },
         linesFrom({"\u041f\u3042"})},
        {"RTF a megabyte of escapes in a double-byte code page",
         [] {
             std::mt19937 random(11u);
             std::string rtf = "{\\rtf1\\ansicpg932 ";
             while (rtf.size() < (1u << 20)) {
                 rtf += "\\'" + std::string(1, "0123456789abcdef"[random() % 16]) +
                        "0123456789abcdef"[random() % 16];
             }
             return rtf;
         },
         std::nullopt},
        // The text is three times the file, and grows while it is read.
        {"RTF a megabyte of raw 8-bit bytes, 3 bytes of UTF-8 each",
         [] { return "{\\rtf1 " + std::string(1 << 20, '\x80') + "}"; },
         Lines{1, repeat("\u20ac", 1 << 20)}, 8},
        {"RTF 100,000 halves of surrogate pairs",
         [] { return "{\\rtf1\\uc0 " + repeat("\\u-10179 ", 100'000) + "}"; },
         Lines{1, std::string(100'000, '?')}},
        {"RTF control words of 100,000 letters",
         [] {
             return "{\\rtf1 \\" + repeat("a", 100'000) + " x\\par" + repeat("b", 100'000) +
                    "1 y\\tab}";
         },
         linesFrom({"xy\t"})},
        {"RTF font table of 200,000 entries",
         [] {
             return "{\\rtf1{\\fonttbl" + repeat("{\\f123\\fnil\\fcharset0 Font Name;}", 200'000) +
                    "}ID\\tab Name\\par}";
         },
         linesFrom({"ID\tName"})},
        {"a megabyte of random bytes", [] { return randomBytes(1 << 20, "ID"); }, std::nullopt},
        {"a megabyte of random bytes after an RTF header",
         [] { return randomBytes(1 << 20, "{\\rtf1 "); }, std::nullopt},
        {"NUL bytes in plain text", [] { return std::string("a\0b\tc\0\r\n\0", 9); },
         linesFrom({std::string("a\0b\tc\0", 6), std::string(1, '\0')})},
        {"NUL bytes in RTF", [] { return std::string("{\\rtf1 a\0b\\par\0c}", 17); },
         linesFrom({"ab", "c"})},
        {"4 million TABs", [] { return std::string(4'000'000, '\t'); },
         Lines{1, std::string(4'000'000, '\t')}},
        {"4 million CRs", [] { return std::string(4'000'000, '\r'); },
         Lines{4'000'000, std::string(3'999'999, '\n')}, 2},
    };
    return files;
}

TEST(HostileLoadTest, EveryFileEndsInItsLinesInMemoryProportionalToIt) {
    TempDir dir;
    for (const HostileFile& file : hostileFiles()) {
        SCOPED_TRACE(file.name);
        const std::string content = file.content();
        const std::string path = dir.file("LvlTypes.txt");
        TempDir::write(path, content);

        TableDocument document;
        std::size_t peak = 0;
        {
            const AllocationMeter meter;
            ASSERT_NO_THROW(document.Load(path));
            peak = meter.peakBytes();
        }
        EXPECT_LE(peak, file.bytesPerByte * content.size() + (1u << 20));

        const Lines lines = linesOf(document);
        if (file.lines) {
            EXPECT_TRUE(lines == *file.lines) << lines.count << " lines";
        } else if (!content.starts_with("{\\rtf")) {
            EXPECT_TRUE(lines == splitPlainly(content)) << lines.count << " lines";
        }
        // Plain text keeps its bytes; RTF text takes at most 3 bytes of UTF-8 for a byte read.
        const std::size_t textLimit =
            content.starts_with("{\\rtf") ? 3 * content.size() : content.size();
        EXPECT_LE(lines.joined.size() + 1, textLimit + lines.count);

        // The grid takes at most 4096 bytes of a line whatever the file holds.
        document.FillGridFromText();
        for (int row = 0; row < CellGrid::RowCount; ++row) {
            std::size_t inRow = 0;
            for (int col = 1; col < CellGrid::ColCount; ++col) {
                inRow += document.MyGrid().cell(col, row).size();
            }
            EXPECT_LE(inRow, 4096u) << "row " << row;
        }
    }
}

TEST(HostileLoadTest, AHugeLineOfTabsFillsItsRowFromItsFirst4096Bytes) {
    TempDir dir;
    TempDir::write(dir.file("tabs.txt"), std::string(4'000'000, '\t'));
    TableDocument document;
    document.Load(dir.file("tabs.txt"));
    document.FillGridFromText();
    for (int col = 1; col < 36; ++col) {
        EXPECT_EQ(document.MyGrid().cell(col, 0), "") << col;
    }
    // 37 cuts each take one TAB of the first 4096.
    EXPECT_EQ(document.MyGrid().cell(36, 0), std::string(4096 - 37, '\t'));
}

// A table cut while Load reads it is never shown as if whole: Load fails and the buffer
// keeps the table loaded before.
TEST(HostileLoadTest, ATableCutWhileItIsLoadedLeavesTheBufferAsItWas) {
    TempDir dir;
    const std::string before = dir.file("before.txt");
    TempDir::write(before, "Name\tA\r\nkept\t1\r\n");
    const std::string path = dir.file("LvlTypes.txt");
    TempDir::write(path, repeat("Level\t0\t1\r\n", 4 << 20));
    TableDocument document;
    document.Load(before);

    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::thread cutting([&] {
        for (off_t size = ::lseek(fd, 0, SEEK_END); !stop && size > 0; started = true) {
            ASSERT_EQ(::ftruncate(fd, --size), 0);
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    std::string message;
    try {
        document.Load(path);
    } catch (const TableError& error) {
        message = error.what();
    }
    stop = true;
    cutting.join();
    ::close(fd);
    EXPECT_EQ(message, "Failed to Load Stream");
    EXPECT_TRUE(linesOf(document) == linesFrom({"Name\tA", "kept\t1"}));
}

} // namespace
} // namespace quorvel
