// Saves made to fail in ways that also hold for root, who passes every permission bit:
// each leaves everything on disk byte for byte as it was, no temporary file behind,
// and says why. (A missing folder and a folder as the target are tried at the file level
// in tests/table.)

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/AllocationFault.h"
#include "tests/hostile/ImmutableFlag.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/hostile/SyscallRefusal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextDifference.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using test::AllocationFault;
using test::errorOf;
using test::ImmutableFlag;
using test::inChildWithFileSizeLimit;
using test::TempDir;
using test::saves::NewText;
using test::saves::OldText;
namespace fs = std::filesystem;

// Every entry under a folder: its kind and mode, a link's target, a file's bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        struct stat st {};
        lstat(path.c_str(), &st);
        std::string what = std::to_string(st.st_mode) + " ";
        if (S_ISLNK(st.st_mode)) {
            what += fs::read_symlink(entry.path()).string();
        } else if (S_ISREG(st.st_mode)) {
            what += TempDir::read(path);
        }
        entries[path.substr(root.size())] = what;
    }
    return entries;
}

struct SaveFault {
    const char* name;
    // Makes the fault beside the table at dir/LvlTypes.txt, and gives the path to save to.
    std::function<std::string(const TempDir& dir)> arrange;
    // With %s for the path saved to.
    std::string message;
    // The file or folder, relative to dir, that is made immutable (or given flag); "" for
    // none.
    const char* immutable = "";
    int flag = FS_IMMUTABLE_FL;
};

const std::vector<SaveFault>& saveFaults() {
    static const std::vector<SaveFault> faults = {
        {"a file used as its folder",
         [](const TempDir& dir) { return dir.file("LvlTypes.txt/LvlTypes.txt"); },
         "Cannot create file %s"},
        {"a FIFO as the target",
         [](const TempDir& dir) {
             mkfifo(dir.file("table.fifo").c_str(), 0600);
             return dir.file("table.fifo");
         },
         "Cannot create file %s"},
        {"a link to a folder",
         [](const TempDir& dir) {
             fs::create_directory(dir.file("folder"));
             fs::create_symlink("folder", dir.file("link"));
             return dir.file("link");
         },
         "Cannot create file %s"},
        {"a loop of links",
         [](const TempDir& dir) {
             fs::create_symlink("second", dir.file("first"));
             fs::create_symlink("first", dir.file("second"));
             return dir.file("first");
         },
         "Cannot create file %s"},
        // Not even root may write it.
        {"an immutable target", [](const TempDir& dir) { return dir.file("LvlTypes.txt"); },
         "Cannot create file %s", "LvlTypes.txt"},
        // Nor replace it, nor write it but at its end.
        {"an append-only target", [](const TempDir& dir) { return dir.file("LvlTypes.txt"); },
         "Cannot create file %s", "LvlTypes.txt", FS_APPEND_FL},
        // Between Load and Save, another program put a folder in the table's place.
        {"a table replaced by a folder",
         [](const TempDir& dir) {
             fs::remove(dir.file("LvlTypes.txt"));
             fs::create_directory(dir.file("LvlTypes.txt"));
             return dir.file("LvlTypes.txt");
         },
         "Cannot create file %s"},
        // Only root can make one; elsewhere the case is the FIFO's.
        {"a device as the target",
         [](const TempDir& dir) {
             if (::mknod(dir.file("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
                 mkfifo(dir.file("null").c_str(), 0666);
             }
             return dir.file("null");
         },
         "Cannot create file %s"},
    };
    return faults;
}

TEST(SaveFaultTest, AFailedSaveLeavesEverythingOnDiskAsItWas) {
    std::string notTried;
    for (const SaveFault& fault : saveFaults()) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        // Lone LFs, so that a save that got through would show (it writes CR LF).
        TempDir::write(dir.file("LvlTypes.txt"), "Name\tA\nfirst\t0\nsecond\t1\n");
        TableDocument document;
        document.Load(dir.file("LvlTypes.txt"));
        const std::string target = fault.arrange(dir);

        std::unique_ptr<ImmutableFlag> flag;
        if (*fault.immutable) {
            flag = std::make_unique<ImmutableFlag>(dir.file(fault.immutable), fault.flag);
            if (!flag->isSet()) {
                notTried += std::string(" ") + fault.name + ";";
                continue;
            }
        }
        const auto before = snapshot(dir.path());

        std::string message = "(no error)";
        try {
            document.Save(target);
        } catch (const TableError& error) {
            message = error.what();
        }

        std::string expected = fault.message;
        if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, target);
        }
        EXPECT_EQ(message, expected);
        EXPECT_EQ(snapshot(dir.path()), before);
        EXPECT_EQ(document.MyEdit().lineCount(), 3u);
    }
    if (!notTried.empty()) {
        GTEST_SKIP() << "this file system or user cannot make files immutable, not tried:"
                     << notTried;
    }
}

// The two ways a save takes, and the places the in-place way keeps the bytes it
// overwrites: a plain table is replaced; one with a second link is written in place, its
// bytes kept in an unnamed copy beside it, or where its folder takes no file in the
// temporary folder (or memory, where that has no room either).
struct SaveWay {
    const char* name;
    bool secondLink;
    bool immutableFolder;
};
constexpr SaveWay SaveWays[] = {
    {"by replace", false, false},
    {"in place", true, false},
    {"in place, the bytes kept away from its folder", true, true},
};

// A table in dir/folder, set up for way; gives its path, or "" when the way cannot be
// made here.
struct WayTable {
    WayTable(const TempDir& dir, const SaveWay& way, const std::string& content)
        : path(dir.file("folder/LvlTypes.txt")) {
        fs::create_directory(dir.file("folder"));
        TempDir::write(path, content);
        if (way.secondLink) {
            fs::create_hard_link(path, dir.file("folder/second link.txt"));
        }
        if (way.immutableFolder) {
            flag = std::make_unique<ImmutableFlag>(dir.file("folder"));
        }
    }
    bool made() const { return !flag || flag->isSet(); }

    std::string path;
    std::unique_ptr<ImmutableFlag> flag;
};

// The disk fills up part way (a file size limit in a child process stands for it): the
// table keeps its bytes and its modification time, whichever way the save took.
TEST(SaveFaultTest, ADiskFullPartWayLeavesTheTableAsItWas) {
    for (const SaveWay& way : SaveWays) {
        SCOPED_TRACE(way.name);
        TempDir dir;
        const std::string original(64 * 1024, 'o');
        WayTable table(dir, way, original);
        if (!table.made()) {
            continue;
        }
        TableDocument document;
        TempDir::write(dir.file("bigger.txt"), std::string(128 * 1024, 'n'));
        document.Load(dir.file("bigger.txt"));
        fs::remove(dir.file("bigger.txt"));
        const auto before = snapshot(dir.path());
        struct stat was {};
        ASSERT_EQ(stat(table.path.c_str(), &was), 0);

        const int status = inChildWithFileSizeLimit(96 * 1024, [&] {
            return errorOf([&] { document.Save(table.path); }) == "Failed to Save Stream" ? 0 : 11;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(snapshot(dir.path()), before);
        struct stat now {};
        ASSERT_EQ(stat(table.path.c_str(), &now), 0);
        EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
        EXPECT_EQ(now.st_ino, was.st_ino);
    }
}

// No room for a copy of the table beside it nor in the temporary folder (it is larger than
// what the disk still takes): the in-place save keeps its bytes in memory instead and goes
// through.
TEST(SaveFaultTest, AnInPlaceSaveWithoutRoomForACopyKeepsTheBytesInMemory) {
    TempDir dir;
    WayTable table(dir, SaveWays[1], std::string(128 * 1024, 'o'));
    TableDocument document;
    TempDir::write(dir.file("smaller.txt"), std::string(64 * 1024, 'n'));
    document.Load(dir.file("smaller.txt"));
    fs::remove(dir.file("smaller.txt"));

    const int status = inChildWithFileSizeLimit(
        96 * 1024, [&] { return errorOf([&] { document.Save(table.path); }).empty() ? 0 : 11; });
    EXPECT_EQ(status, 0);
    const std::string saved = std::string(64 * 1024, 'n') + "\r\n";
    EXPECT_TRUE(test::sameText(TempDir::read(table.path), saved));
    EXPECT_TRUE(test::sameText(TempDir::read(dir.file("folder/second link.txt")), saved));
    EXPECT_EQ(dir.listing(), "folder\n");
}

// Memory runs out at each allocation of a save in turn, until one save goes through: every
// failed one says "Failed to Save Stream" and leaves the disk as it was.
TEST(SaveFaultTest, OutOfMemoryAnywhereInASaveFailsItAndLeavesTheTable) {
    for (const SaveWay& way : SaveWays) {
        SCOPED_TRACE(way.name);
        TempDir dir;
        WayTable table(dir, way, OldText);
        if (!table.made()) {
            continue;
        }
        TableDocument document;
        document.Load(table.path);
        const auto before = snapshot(dir.path());
        std::size_t failing = 0;
        for (;; ++failing) {
            SCOPED_TRACE(failing);
            std::string message;
            bool struck = false;
            {
                const AllocationFault fault(failing);
                message = errorOf([&] { document.Save(table.path); });
                struck = fault.struck();
            }
            if (!struck) {
                EXPECT_EQ(message, "");
                break;
            }
            ASSERT_EQ(message, "Failed to Save Stream");
            ASSERT_EQ(snapshot(dir.path()), before);
        }
        EXPECT_GT(failing, 0u);
        EXPECT_EQ(TempDir::read(table.path), NewText);
    }
}

// A save in place whose write fails and whose putting back fails too (the system refuses
// to cut the file, which was written longer): the table is never passed off as intact.
// The message says so and where the old bytes are, a file of them beside the table, and
// the table keeps the modification time of its changed bytes.
TEST(SaveFaultTest, AnInPlaceSaveThatCannotPutTheTableBackSaysWhereItsOldBytesAre) {
    TempDir dir;
    const std::string original(64 * 1024, 'o');
    WayTable table(dir, SaveWays[1], original);
    TableDocument document;
    TempDir::write(dir.file("bigger.txt"), std::string(128 * 1024, 'n'));
    document.Load(dir.file("bigger.txt"));
    fs::remove(dir.file("bigger.txt"));
    struct stat was {};
    ASSERT_EQ(stat(table.path.c_str(), &was), 0);
    ::usleep(10'000);

    const std::string message = test::textFromChild([&]() -> std::string {
        if (!test::refuseSyscall(__NR_ftruncate, EIO)) {
            return "skip";
        }
        return errorOf([&] { document.Save(table.path); });
    });
    if (message == "skip") {
        GTEST_SKIP() << "no system call can be refused here";
    }
    const std::string kept = dir.file("folder/LvlTypes.txt.quorvel-old");
    EXPECT_EQ(message, "Failed to Save Stream. " + table.path +
                           " could not be put back as it was; its old content is in " + kept);
    EXPECT_TRUE(test::sameText(TempDir::read(kept), original));
    EXPECT_NE(TempDir::read(table.path), original);
    struct stat now {};
    ASSERT_EQ(stat(table.path.c_str(), &now), 0);
    EXPECT_TRUE(now.st_mtim.tv_sec != was.st_mtim.tv_sec ||
                now.st_mtim.tv_nsec != was.st_mtim.tv_nsec)
        << "the old modification time was put back";
    EXPECT_EQ(dir.listing(), "folder\n");
}

} // namespace
} // namespace quorvel
