#include "cli/MaskPipeline.h"

#include "cli/MaskCommand.h"
#include "table/RowFill.h"
#include "table/RowMask.h"
#include "table/TableDocument.h"
#include "table/scan/TableBytes.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextDifference.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "cli/WorkerMemory.h"
#include "tests/support/ChildProcess.h"

#include <fstream>
#include <latch>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::TempDir;

// What the batch command prints, made the long way: the whole file loaded, every line
// after the title filled and masked one by one.
std::string expectedOutput(const std::string& path) {
    TableDocument document;
    document.Load(path);
    std::string out;
    for (std::size_t i = 1; i < document.MyEdit().lineCount(); ++i) {
        const RowFill row(i, document.MyEdit().line(i));
        out += std::string(row.cell(0)) + '\t' + std::string(row.cell(1)) + '\t' +
               std::to_string(RowMask(row)) + '\n';
    }
    return out;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contentOf(std::FILE* file) {
    std::rewind(file);
    std::string content;
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) {
        content.append(piece, got);
    }
    return content;
}

// A table of many lines with every kind of break, short and long lines, empty ones,
// NUL bytes and fields that only look like "0".
std::string mixedTable() {
    static const char* const breaks[] = {"\r\n", "\n", "\r", "\r\n"};
    static const std::string fields[] = {"0", "1", "", "00", "0 ", "O", "x", std::string("0\0", 2)};
    std::mt19937 random(99);
    std::string table = "Name\tDesc\r\n";
    for (int line = 0; line < 3000; ++line) {
        if (line % 97 == 0) {
            table += std::string(5000 + static_cast<std::size_t>(line), 'w');
        }
        table += "row" + std::to_string(line);
        const int count = static_cast<int>(random() % 45);
        for (int field = 0; field < count; ++field) {
            table += '\t';
            table += fields[random() % std::size(fields)];
        }
        table += breaks[random() % std::size(breaks)];
        if (line % 50 == 0) {
            table += "\r\n";
        }
    }
    return table + "last line without a break\t0";
}

class MaskPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_table = m_dir.file("LvlTypes.txt");
        TempDir::write(m_table, mixedTable());
        m_expected = expectedOutput(m_table);
        ASSERT_GT(m_expected.size(), 50000u);
    }

    TempDir m_dir;
    std::string m_table;
    std::string m_expected;
};

TEST_F(MaskPipelineTest, PrintsWhatTheWholeLoadGivesForAnyRangeSizeAndWorkerCount) {
    const TableBytes bytes(m_table);
    for (const std::size_t rangeSize :
         {std::size_t{7}, std::size_t{64}, std::size_t{5000}, MaskPipeline::DefaultRangeSize}) {
        for (const unsigned workers : {1u, 3u, 8u}) {
            const File out(std::tmpfile());
            ASSERT_TRUE(out);
            MaskPipeline(bytes, out.get(), workers, rangeSize).run();
            ASSERT_TRUE(test::sameText(contentOf(out.get()), m_expected))
                << "ranges of " << rangeSize << ", " << workers << " workers";
        }
    }
}

TEST_F(MaskPipelineTest, WhenThreadsCannotBeStartedFewerOrNoneDoTheSameWork) {
    const TableBytes bytes(m_table);
    // The system gives the first threads asked for and then none, as under a limit of
    // processes: the printing goes on with those, or with the calling thread alone.
    for (const unsigned granted : {0u, 1u, 2u}) {
        unsigned asked = 0;
        auto startThread = [&](std::function<void()> body) {
            if (asked++ >= granted) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(body));
        };
        const File out(std::tmpfile());
        ASSERT_TRUE(out);
        MaskPipeline(bytes, out.get(), 8, 64, startThread).run();
        EXPECT_EQ(contentOf(out.get()), m_expected) << granted << " threads granted";
        EXPECT_EQ(asked, granted + 1) << "asked no further after the first refusal";
    }
}

#ifndef _WIN32
// The address space this process has mapped, from /proc/self/statm; 0 where it cannot tell.
std::size_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Under a limit of the address space (ulimit -v) the table is printed whole, by as many
// workers as fit: at any room from a little more than what they use up to more than the
// default stacks and the C library's arenas of sixteen threads would take. The children
// fork before this process has run a thread, which would leave it arenas to reuse.
TEST(MaskPipelineMemoryTest, UnderAnAddressSpaceLimitTheWorkersThatFitPrintTheWholeTable) {
    if (QUORVEL_ASAN || QUORVEL_TSAN) {
        GTEST_SKIP() << "the sanitizer maps terabytes of shadow memory, which no address-space "
                        "limit can hold";
    }
    // Lines of the usual shape, for many ranges a worker.
    const TempDir dir;
    const std::string path = dir.file("LvlTypes.txt");
    std::string table = "Name\tDesc\r\n";
    for (int line = 1; table.size() < (std::size_t{24} << 20); ++line) {
        table += "level" + std::to_string(line);
        for (int field = 0; field < 35; ++field) {
            table += (line + field) % 3 == 0 ? "\t0" : "\t1";
        }
        table += "\r\n";
    }
    TempDir::write(path, table);
    std::vector<std::pair<std::size_t, std::string>> printed;
    for (const std::size_t megabytes : {64, 96, 128, 192, 256, 384, 512, 768, 1024}) {
        const std::size_t room = megabytes << 20;
        printed.emplace_back(
            megabytes, test::textFromChild([&]() -> std::string {
                keepWorkerMemorySmall(); // as the program starts
                const TableBytes bytes(path);
                const File out(std::tmpfile());
                const std::size_t mapped = mappedBytes();
                const rlimit limit{mapped + room, mapped + room};
                if (!out || mapped == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
                    return "(cannot limit the address space)";
                }
                try {
                    MaskPipeline(bytes, out.get(), MaskPipeline::MostWorkers).run();
                } catch (const std::exception& error) {
                    return std::string("(failed: ") + error.what() + ")";
                }
                return contentOf(out.get());
            }));
    }
    const std::string expected = expectedOutput(path);
    for (const auto& [megabytes, text] : printed) {
        EXPECT_TRUE(test::sameText(text, expected)) << megabytes << " MB of room";
    }
}
#endif

TEST_F(MaskPipelineTest, TheCommandPrintsWhatTheWholeLoadGives) {
    const std::string rtf = m_dir.file("table.rtf");
    TempDir::write(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Name\\par\r\n"
                        "a\\tab x\\tab 0\\tab 1\\par\r\nb\\'e4\\tab\\tab 0}");
    for (const std::string& path : {m_table, rtf}) {
        const File out(std::tmpfile());
        const File err(std::tmpfile());
        const std::vector<std::string_view> args = {path};
        EXPECT_EQ(MaskCommand(out.get(), err.get()).run(args), 0) << path;
        EXPECT_EQ(contentOf(out.get()), expectedOutput(path)) << path;
        EXPECT_EQ(contentOf(err.get()), "");
    }
}

TEST_F(MaskPipelineTest, OneLineIsTheMaskTheWholeLoadGives) {
    TableDocument document;
    document.Load(m_table);
    for (const std::size_t line : {1u, 2u, 98u, 2500u, 3060u, 9999u}) {
        const File out(std::tmpfile());
        const File err(std::tmpfile());
        const std::string number = std::to_string(line);
        const std::vector<std::string_view> args = {m_table, number};
        EXPECT_EQ(MaskCommand(out.get(), err.get()).run(args), 0);
        const RowFill row(line - 1, document.MyEdit().line(line - 1));
        EXPECT_EQ(contentOf(out.get()), std::to_string(RowMask(row)) + "\n") << line;
    }
}

} // namespace
} // namespace quorvel
