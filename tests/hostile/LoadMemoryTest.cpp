// Files larger than the memory the system can still give: Load ends in "Failed to Load
// Stream" with the lines before it kept, and so does the batch command's whole read of an
// RTF document or Unicode text, before either asks for the file's buffer: given one, the system
// would end the program once it was filled. The files are sparse, so they take no disk. Each load
// runs in a child whose allocations past a cap are refused (and, where no sanitizer needs
// the address space, whose address space is bounded): a check that let such a file through
// fails the test instead of filling the shared machine's memory.

#include "table/TableDocument.h"
#include "table/files/MemoryCheck.h"
#include "table/files/TableError.h"
#include "table/scan/TableBytes.h"
#include "tests/hostile/AllocationCap.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace quorvel {
namespace {

using test::AllocationCap;
using test::TempDir;

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
// Far above what a refused load asks for, far below any of these files.
constexpr std::size_t Cap = std::size_t{256} << 20;

// What a child tells by its exit status.
enum Outcome {
    Refused = 0,           // "Failed to Load Stream", nothing large asked for
    Loaded = 1,            // no error at all
    OtherError = 2,        // another message
    LinesChanged = 3,      // the lines loaded before are gone
    AskedForTheBuffer = 4, // refused, but only once the cap refused the buffer
    NoGuard = 5,           // the address space could not be bounded
};

// A file of size bytes that begins with head and is a hole after it.
bool writeSparse(const std::string& path, const std::string& head, std::uint64_t size) {
    TempDir::write(path, head);
    return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

// Runs action in a child under the guards; a refusal that needed the cap is no refusal.
int inGuardedChild(const std::function<Outcome()>& action) {
    return test::inChild([&] {
#if !QUORVEL_ASAN
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const auto bound =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 2 * GiB;
        const rlimit limit{bound, bound};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            return static_cast<int>(NoGuard);
        }
#endif
        const AllocationCap cap(Cap);
        const Outcome outcome = action();
        return static_cast<int>(outcome == Refused && cap.largestRequest() > Cap ? AskedForTheBuffer
                                                                                 : outcome);
    });
}

Outcome failedToLoad(const std::function<void()>& load) {
    try {
        load();
    } catch (const TableError& error) {
        return std::string(error.what()) == "Failed to Load Stream" ? Refused : OtherError;
    } catch (...) {
        return OtherError;
    }
    return Loaded;
}

struct HugeFile {
    const char* name;
    std::string head;
    std::uint64_t size;
    bool readWholeByTheBatchCommand;
};

TEST(LoadMemoryTest, AFileLargerThanTheMemoryLeftIsRefusedBeforeItsBufferIsAskedFor) {
    const std::optional<std::uint64_t> available = availableMemory();
    ASSERT_TRUE(available) << "/proc/meminfo has no MemAvailable";
    // Sizes well past the line, should other programs give memory back meanwhile.
    const HugeFile files[] = {
        {"plain text larger than the memory left", "Name\tA\r\n", 2 * *available + GiB, false},
        // An RTF document's text can be three times as long as the document, and Load holds
        // both: one of half the memory left cannot be read whole.
        {"RTF that fits, but not with its text", "{\\rtf1\\ansi Name\\tab A\\par ", *available / 2,
         true},
        // UTF-16 is held as its text, up to one and a half times as long.
        {"UTF-16 that fits, but not as its text", std::string("\xff\xfeN\0", 4), *available / 4 * 3,
         true},
    };
    TempDir dir;
    const std::string before = dir.file("before.txt");
    TempDir::write(before, "Name\tA\r\nkept\t1\r\n");
    for (const HugeFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = dir.file("LvlTypes.txt");
        if (!writeSparse(path, file.head, file.size)) {
            GTEST_SKIP() << "this file system holds no file of " << file.size << " bytes";
        }
        EXPECT_EQ(inGuardedChild([&] {
                      TableDocument document;
                      document.Load(before);
                      const Outcome outcome = failedToLoad([&] { document.Load(path); });
                      const bool kept = document.MyEdit().lineCount() == 2 &&
                                        document.MyEdit().line(1) == "kept\t1";
                      return outcome == Refused && !kept ? LinesChanged : outcome;
                  }),
                  Refused);
        if (file.readWholeByTheBatchCommand) {
            EXPECT_EQ(
                inGuardedChild([&] { return failedToLoad([&] { const TableBytes bytes(path); }); }),
                Refused);
        }
    }
}

// What the check weighs a file against is the system's own figure, in bytes: no more than
// the machine has, and no less than the memory no program uses at all, less the little the
// system keeps back for itself.
TEST(LoadMemoryTest, TheMemoryLeftIsTheSystemsOwnFigure) {
    struct sysinfo machine {};
    ASSERT_EQ(::sysinfo(&machine), 0);
    const std::optional<std::uint64_t> available = availableMemory();
    ASSERT_TRUE(available);
    const std::uint64_t unit = machine.mem_unit;
    EXPECT_LE(*available, machine.totalram * unit);
    EXPECT_GE(*available, machine.freeram * unit / 2);
}

} // namespace
} // namespace quorvel
