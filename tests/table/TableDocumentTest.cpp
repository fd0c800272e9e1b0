#include "table/TableDocument.h"

#include "table/RowMask.h"
#include "table/files/TableError.h"
#include "tests/support/CrLfText.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"
#include "tests/support/TextDifference.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>
#ifndef _WIN32
#include "tests/support/ChildProcess.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::errorOf;

using test::TempDir;

std::vector<std::string> linesOf(const TableDocument& document) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.emplace_back(document.MyEdit().line(i));
    }
    return lines;
}

std::vector<std::string> cellsOf(const CellGrid& grid) {
    std::vector<std::string> cells;
    for (int row = 0; row < CellGrid::RowCount; ++row) {
        for (int col = 0; col < CellGrid::ColCount; ++col) {
            cells.push_back(grid.cell(col, row));
        }
    }
    return cells;
}

class TableDocumentTest : public ::testing::Test {
protected:
    // A document holding a small table, filled and named, to see what a command keeps.
    void loadSample() {
        TempDir::write(m_dir.file("sample.txt"), "Name\tA\r\nfirst\tx\r\nsecond\ty\r\n");
        m_document.Load(m_dir.file("sample.txt"));
        m_document.FillGridFromText();
        m_document.setOpenedFileName(m_dir.file("sample.txt"));
        m_document.MyGrid().setCell(5, 5, "edited");
    }

    void expectSampleKept() {
        EXPECT_EQ(linesOf(m_document),
                  (std::vector<std::string>{"Name\tA", "first\tx", "second\ty"}));
        EXPECT_EQ(m_document.MyGrid().cell(36, 1), "x");
        EXPECT_EQ(m_document.MyGrid().cell(5, 5), "edited");
        EXPECT_EQ(m_document.OpenedFileName(), m_dir.file("sample.txt"));
    }

    TempDir m_dir;
    TableDocument m_document;
};

TEST_F(TableDocumentTest, LoadReplacesOnlyTheLines) {
    loadSample();
    TempDir::write(m_dir.file("other.txt"), "one\ntwo\rthree");
    m_document.Load(m_dir.file("other.txt"));
    EXPECT_EQ(linesOf(m_document), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(m_document.MyGrid().cell(36, 1), "x");
    EXPECT_EQ(m_document.MyGrid().cell(5, 5), "edited");
    EXPECT_EQ(m_document.OpenedFileName(), m_dir.file("sample.txt"));
}

TEST_F(TableDocumentTest, LoadReadsTheTextOfAnRtfDocument) {
    TempDir::write(m_dir.file("table.rtf"), "{\\rtf1 Name\\tab A\\par first\\tab x}");
    m_document.Load(m_dir.file("table.rtf"));
    EXPECT_EQ(linesOf(m_document), (std::vector<std::string>{"Name\tA", "first\tx"}));
}

TEST_F(TableDocumentTest, AFailedLoadLeavesEverythingAsItWas) {
    loadSample();
    std::vector<std::string> notTables{m_dir.file("missing.txt"), m_dir.path()};
#ifdef _WIN32
    notTables.emplace_back("NUL");
#else
    ASSERT_EQ(mkfifo(m_dir.file("fifo").c_str(), 0600), 0);
    notTables.push_back(m_dir.file("fifo"));
    notTables.emplace_back("/dev/zero");
#endif
    for (const std::string& path : notTables) {
        EXPECT_EQ(errorOf([&] { m_document.Load(path); }), "Cannot open file " + path);
        expectSampleKept();
    }
}

// Windows has no address-space limit for a child to run under.
#ifndef _WIN32
TEST_F(TableDocumentTest, AFileTooBigForMemoryFailsToLoadAndChangesNothing) {
#if QUORVEL_ASAN
    // AddressSanitizer maps terabytes of shadow memory and its allocator cannot report a
    // failed allocation under an address-space limit: the limit would test it, not us.
    GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
#endif
#if QUORVEL_TSAN
    GTEST_SKIP() << "ThreadSanitizer's shadow memory holds under no address-space limit";
#endif
    loadSample();
    const std::string big = m_dir.file("big.txt");
    TempDir::write(big, std::string(64 << 20, 'b'));
    const std::vector<std::string> before = linesOf(m_document);

    // In a child with too little address space for the file; it says what it saw.
    const int status = test::inChild([&] {
        // Room for a little more than what is mapped now, far less than the file.
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16 << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        const std::string message = errorOf([&] { m_document.Load(big); });
        return message == "Failed to Load Stream" && linesOf(m_document) == before ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
#endif

TEST_F(TableDocumentTest, SaveWritesCrLfLinesThatLoadGivesBack) {
    const std::string longLine = std::string(5000, 'l') + "\tend";
    TempDir::write(m_dir.file("mixed.txt"), "Name\tA\nfirst\t0\rsecond\r\n\r\n" + longLine);
    m_document.Load(m_dir.file("mixed.txt"));
    m_document.FillGridFromText();
    const std::vector<std::string> cells = cellsOf(m_document.MyGrid());

    m_document.Save(m_dir.file("saved.txt"));
    EXPECT_EQ(TempDir::read(m_dir.file("saved.txt")),
              "Name\tA\r\nfirst\t0\r\nsecond\r\n\r\n" + longLine + "\r\n");

    TableDocument reloaded;
    reloaded.Load(m_dir.file("saved.txt"));
    reloaded.FillGridFromText();
    EXPECT_EQ(linesOf(reloaded), linesOf(m_document));
    EXPECT_EQ(cellsOf(reloaded.MyGrid()), cells);
}

TEST_F(TableDocumentTest, AFailedSaveChangesNothing) {
    loadSample();
    const std::string path = m_dir.file("missing/table.txt");
    EXPECT_EQ(errorOf([&] { m_document.Save(path); }), "Cannot create file " + path);
    expectSampleKept();
}

// A table large enough to be read in pieces by several threads, its breaks of every kind
// falling on the pieces' edges as anywhere.
std::string largeTable() {
    std::mt19937 random(31);
    const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    std::string text;
    text.reserve(std::size_t{50} << 20);
    while (text.size() < (std::size_t{48} << 20)) {
        text += "row" + std::to_string(text.size()) + "\t0\t1";
        text.append(random() % 300, 'f');
        text += breaks[random() % std::size(breaks)];
    }
    return text;
}

void expectSameLines(const TextBuffer& loaded, const TextBuffer& expected) {
    ASSERT_EQ(loaded.lineCount(), expected.lineCount());
    for (std::size_t i = 0; i < expected.lineCount(); i += 997) {
        ASSERT_EQ(loaded.line(i), expected.line(i)) << i;
    }
    EXPECT_TRUE(test::sameText(test::crLfText(loaded), test::crLfText(expected)));
}

TEST_F(TableDocumentTest, ALargeFileReadInPiecesGivesTheLinesOfItsWholeText) {
    const std::string text = largeTable();
    TempDir::write(m_dir.file("large.txt"), text);
    m_document.Load(m_dir.file("large.txt"));
    expectSameLines(m_document.MyEdit(), TextBuffer::fromText(text));
}

#ifndef _WIN32
TEST_F(TableDocumentTest, ALargeFileLoadsAlikeWhenNoThreadCanBeStarted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run a child as another user, whose processes are few";
    }
    const std::string text = largeTable();
    const std::string path = m_dir.file("large.txt");
    TempDir::write(path, text);
    ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    if (const std::string why = test::whyUserCannotReach(test::Nobody, path, R_OK); !why.empty()) {
        GTEST_SKIP() << why << " (the temporary folder must be open to every user)";
    }
    const TextBuffer expected = TextBuffer::fromText(text);
    const int status = test::inChild([&] {
        // As nobody, allowed no process beyond this one: no thread can be started.
        if (!test::becomeUser(test::Nobody) || !test::allowNoMoreProcesses()) {
            return 2;
        }
        TableDocument document;
        document.Load(path);
        const TextBuffer& loaded = document.MyEdit();
        bool same = loaded.lineCount() == expected.lineCount();
        for (std::size_t i = 0; same && i < expected.lineCount(); i += 997) {
            same = loaded.line(i) == expected.line(i);
        }
        return same && test::crLfText(loaded) == test::crLfText(expected) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
#endif

TEST_F(TableDocumentTest, FillShowsTheFirst39LinesAndNumbersEveryRow) {
    std::string text;
    for (int line = 1; line <= 45; ++line) {
        text += "name" + std::to_string(line) + "\tb\r\n";
    }
    TempDir::write(m_dir.file("long.txt"), text);
    m_document.Load(m_dir.file("long.txt"));
    m_document.FillGridFromText();
    EXPECT_EQ(m_document.MyEdit().lineCount(), 45u);
    EXPECT_EQ(m_document.MyGrid().cell(1, 0), "name1");
    EXPECT_EQ(m_document.MyGrid().cell(1, 38), "name39");
    EXPECT_EQ(m_document.MyGrid().cell(0, 38), "39");
    m_document.Save(m_dir.file("long-saved.txt"));
    EXPECT_EQ(TempDir::read(m_dir.file("long-saved.txt")), text);
}

TEST_F(TableDocumentTest, FillRewritesEveryCellSoNothingOfTheLastFileStays) {
    std::string wide = "title";
    for (int field = 2; field <= 40; ++field) {
        wide += "\t1";
    }
    TempDir::write(m_dir.file("wide.txt"), wide + "\r\n" + wide + "\r\n");
    m_document.Load(m_dir.file("wide.txt"));
    m_document.FillGridFromText();
    m_document.MyGrid().setCell(20, 30, "edited");

    TempDir::write(m_dir.file("short.txt"), "title\r\nonly\r\n");
    m_document.Load(m_dir.file("short.txt"));
    m_document.FillGridFromText();
    const std::vector<std::string> once = cellsOf(m_document.MyGrid());
    for (int row = 0; row < CellGrid::RowCount; ++row) {
        EXPECT_EQ(m_document.MyGrid().cell(0, row), std::to_string(row + 1));
        for (int col = 1; col < 36; ++col) {
            EXPECT_EQ(m_document.MyGrid().cell(col, row), "") << col << "," << row;
        }
    }
    EXPECT_EQ(m_document.MyGrid().cell(36, 1), "only");
    EXPECT_EQ(m_document.MyGrid().cell(36, 2), "");
    EXPECT_EQ(RowMask(m_document.MyGrid(), 38), -1);

    m_document.FillGridFromText();
    EXPECT_EQ(cellsOf(m_document.MyGrid()), once);
}

} // namespace
} // namespace quorvel
