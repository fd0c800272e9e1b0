// A save in place on a copy-on-write file system (btrfs, made for the test on a loop
// device), where writing over a table's blocks takes room anew: on a nearly full disk the
// save is refused before a byte is overwritten, and the table keeps its bytes and its
// modification time; with room, it goes through and leaves nothing beside the table.

#include "table/TableDocument.h"
#include "tests/hostile/LoopFileSystem.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace test::saves;
using test::TempDir;

constexpr std::size_t TableSize = 12 << 20;

// Writes a file of up to size bytes at path, as far as the disk takes them.
void fill(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(1 << 20, 'f');
    for (std::uint64_t done = 0; fd >= 0 && done < size;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - done));
        const ssize_t wrote = ::write(fd, block.data(), piece);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::uint64_t>(wrote);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What the disk at folder has left, its pending writes counted.
std::uint64_t leftOn(const std::string& folder) {
    ::sync();
    struct statvfs vfs {};
    return ::statvfs(folder.c_str(), &vfs) == 0 ? vfs.f_bavail * vfs.f_frsize : 0;
}

TEST(SaveRoomTest, ASaveInPlaceOnACopyOnWriteDiskNeverDamagesTheTable) {
    struct Case {
        const char* name;
        std::uint64_t leftFree; // what the disk has left when the save begins; 0: as it is
        bool saved;
    };
    const Case cases[] = {
        {"a nearly full disk", 6 << 20, false},
        {"a disk with room", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string disk = dir.file("disk");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        const std::string oldText(TableSize, 'o');
        TempDir::write(dir.file("loaded.txt"), std::string(TableSize - 2, 'n'));
        TableDocument document;
        document.Load(dir.file("loaded.txt"));
        const std::string table = disk + "/LvlTypes.txt";

        const std::string answer = test::withLoopFileSystem(
            "btrfs", 48 << 20, dir.file("disk.img"), disk, [&]() -> std::string {
                TempDir::write(table, oldText);
                if (::link(table.c_str(), (disk + "/second link.txt").c_str()) != 0) {
                    return "no second link";
                }
                if (c.leftFree != 0) {
                    fill(disk + "/filler", leftOn(disk) - c.leftFree);
                    if (leftOn(disk) >= TableSize) {
                        return "the disk could not be filled";
                    }
                }
                struct stat before {};
                ::stat(table.c_str(), &before);
                ::usleep(10'000);
                const std::string message = saveMessage(document, table);
                struct stat after {};
                ::stat(table.c_str(), &after);
                const std::string now = TempDir::read(table);
                const std::string newText = std::string(TableSize - 2, 'n') + "\r\n";
                const bool sameTime = after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                                      after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
                std::string listing = TempDir::read(disk + "/second link.txt") == now
                                          ? "links alike"
                                          : "links differ";
                for (const auto& entry : std::filesystem::directory_iterator(disk)) {
                    const std::string name = entry.path().filename().string();
                    if (name != "LvlTypes.txt" && name != "second link.txt" && name != "filler") {
                        listing += ", " + name + " beside";
                    }
                }
                return message + "|" +
                       (now == oldText   ? "old"
                        : now == newText ? "new"
                                         : "mixed") +
                       "|" + (sameTime ? "old time" : "new time") + "|" + listing;
            });
        if (answer.starts_with("skip: ")) {
            GTEST_SKIP() << answer.substr(6);
        }
        EXPECT_EQ(answer, c.saved ? "|new|new time|links alike"
                                  : "Failed to Save Stream|old|old time|links alike");
    }
}

} // namespace
} // namespace quorvel
