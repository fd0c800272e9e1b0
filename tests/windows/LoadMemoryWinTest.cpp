// Windows' half of the memory check before a file is read whole: the figure is the
// system's own, and a file larger than all the memory Windows could commit ends in
// "Failed to Load Stream" with the lines before it kept. The file is larger than the
// commit limit, so that even a load that went ahead could not fill the machine.
#include "table/TableDocument.h"
#include "table/files/MemoryCheck.h"
#include "table/files/TableError.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <windows.h>

namespace quorvel {
namespace {

using test::TempDir;

MEMORYSTATUSEX memoryStatus() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    EXPECT_TRUE(::GlobalMemoryStatusEx(&status));
    return status;
}

TEST(WinLoadMemory, TheMemoryLeftIsTheSystemsOwnFigure) {
    const std::optional<std::uint64_t> available = availableMemory();
    const MEMORYSTATUSEX status = memoryStatus();
    ASSERT_TRUE(available);
    EXPECT_LE(*available, status.ullTotalPhys);
    EXPECT_GE(*available, std::min(status.ullAvailPhys, status.ullAvailPageFile) / 2);
}

TEST(WinLoadMemory, AFileLargerThanAllTheMemoryThereIsFailsToLoad) {
    TempDir dir;
    const std::string before = dir.file("before.txt");
    TempDir::write(before, "Name\tA\r\nkept\t1\r\n");
    const std::string path = dir.file("LvlTypes.txt");
    TempDir::write(path, "Name\tA\r\n");
    std::error_code error;
    const std::u8string name(path.begin(), path.end());
    std::filesystem::resize_file(name, memoryStatus().ullTotalPageFile + (std::uint64_t{1} << 30),
                                 error);
    if (error) {
        GTEST_SKIP() << "no file that large here: " << error.message();
    }
    TableDocument document;
    document.Load(before);
    std::string message;
    try {
        document.Load(path);
    } catch (const TableError& failure) {
        message = failure.what();
    }
    EXPECT_EQ(message, "Failed to Load Stream");
    ASSERT_EQ(document.MyEdit().lineCount(), 2U);
    EXPECT_EQ(document.MyEdit().line(1), "kept\t1");
}

} // namespace
} // namespace quorvel
