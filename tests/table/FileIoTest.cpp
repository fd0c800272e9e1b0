#include "table/files/FileIo.h"

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/support/FileReaderBytes.h"
#include "tests/support/SavedBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"
#include "tests/support/TextDifference.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifndef _WIN32
#include "tests/support/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::bytesOf;

using test::errorOf;
using test::replaceFileWith;

using test::TempDir;
#ifndef _WIN32
using test::inChildWithFileSizeLimit;
#endif

// The lines Load gave the document.
std::vector<std::string> linesOf(const TableDocument& document) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.emplace_back(document.MyEdit().line(i));
    }
    return lines;
}

// The tests of FIFOs, devices, permission bits, symbolic links, locks, a table changed
// while it is read and a file size limit are for POSIX systems; tests/windows has what
// stands for them on Windows.
#ifndef _WIN32
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The two kinds of lock a writer takes: flock's, and a record lock (lockf, fcntl), which
// many programs and libraries take and which conflicts with flock's on no system.
enum class LockKind { Flock, Record };
constexpr LockKind LockKinds[] = {LockKind::Flock, LockKind::Record};

const char* nameOf(LockKind kind) {
    return kind == LockKind::Flock ? "flock" : "lockf";
}

// Another program that opens the file at path, takes a lock of kind on it and, after
// holding it for the given time, runs change on its descriptor and ends, which lets go of
// the lock. Ready once the lock is held; lockHeld() false where the file system takes no
// such locks.
class LockingWriter {
public:
    LockingWriter(const std::string& path, LockKind kind, std::chrono::milliseconds hold,
                  const std::function<bool(int fd)>& change = {}) {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
            const bool held = fd >= 0 && (kind == LockKind::Flock ? flock(fd, LOCK_EX)
                                                                  : lockf(fd, F_LOCK, 0)) == 0;
            const char answer = held ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            if (!held) {
                _exit(1);
            }
            std::this_thread::sleep_for(hold);
            // A change that failed shows in the status finish() reads.
            _exit(change && !change(fd) ? 2 : 0);
        }
        close(ready[1]);
        char answer = 'n';
        m_held = m_pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    LockingWriter(const LockingWriter&) = delete;
    LockingWriter& operator=(const LockingWriter&) = delete;
    ~LockingWriter() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool lockHeld() const { return m_held; }
    // Waits for it to end, as it does after its change: whether it made the change.
    bool finish() {
        int status = 0;
        const bool ended = m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

#endif

TEST(Load, GivesTheLinesOfTheWholeContentBytesUnchanged) {
    // Every byte value but the breaks, in lines of many lengths (empty ones too), ended by
    // each kind of break, and a last line without one.
    const char* const breaks[] = {"\r\n", "\r", "\n"};
    std::vector<std::string> lines;
    std::string content;
    unsigned value = 0;
    for (std::size_t i = 0; content.size() < 200000; ++i) {
        // Only lines ended by CR LF are empty, so that a lone CR never meets the next LF.
        std::string line;
        for (std::size_t length = (i * 13) % 101 + (i % 3 == 0 ? 0 : 1); line.size() < length;
             value += 7) {
            const char byte = static_cast<char>(value);
            if (byte != '\r' && byte != '\n') {
                line += byte;
            }
        }
        content += line + breaks[i % 3];
        lines.push_back(std::move(line));
    }
    content += "last";
    lines.emplace_back("last");
    TempDir dir;
    TempDir::write(dir.file("table.txt"), content);
    TableDocument document;
    document.Load(dir.file("table.txt"));
    EXPECT_EQ(linesOf(document), lines);

    TempDir::write(dir.file("empty.txt"), "");
    document.Load(dir.file("empty.txt"));
    EXPECT_EQ(document.MyEdit().lineCount(), 0U);
}

#ifndef _WIN32
// Another program's save that just ended leaves the table whole: one changed while it was
// read is read once more; one that changes on that read too is not taken. (Windows lets no
// writer open the table while it is read.)
TEST(ReadUnchanged, ReadsATableChangedWhileReadOnceMoreButNotTwice) {
    struct Case {
        const char* name;
        int changingReads;   // the first reads, after each of which the table is saved anew
        std::string content; // what is taken
        std::string error;
        int reads;
    };
    const Case cases[] = {
        {"unchanged", 0, "old\r\n", "", 1},
        {"changed once", 1, "new!\r\n", "", 2},
        {"changed twice", 2, "", "Failed to Load Stream", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("LvlTypes.txt");
        TempDir::write(path, "old\r\n");
        int reads = 0;
        std::string content;
        const std::string error = errorOf([&] {
            content = readUnchanged(path, [&](const FileReader& file) {
                const std::string bytes = bytesOf(file);
                if (++reads <= c.changingReads) {
                    // Another size each time, so that the size alone tells.
                    TempDir::write(path, "new" + std::string(static_cast<std::size_t>(reads), '!') +
                                             "\r\n");
                }
                return bytes;
            });
        });
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(reads, c.reads);
    }
}

TEST(FileReader, RefusesWhatIsNotARegularFileAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each of these would block or never end if it were read.
    for (const std::string& path :
         {dir.path(), fifo, std::string("/dev/zero"), dir.file("missing.txt")}) {
        EXPECT_EQ(errorOf([&] { FileReader file(path); }), "Cannot open file " + path);
    }
}

// Another program changes the table all the time while it is read: every read, the
// retry too, sees it change, and none is taken as whole.
TEST(Load, RefusesATableThatIsCutOrGrownWhileItIsRead) {
    struct Change {
        const char* name;
        // One step of the other program on the open table of size bytes; each step leaves
        // it at another size than any before, so that the size alone tells.
        std::function<void(int fd, off_t& size)> step;
    };
    const Change changes[] = {
        {"cut", [](int fd, off_t& size) { ASSERT_EQ(ftruncate(fd, --size), 0); }},
        {"grown",
         [](int fd, off_t& size) {
             ASSERT_EQ(pwrite(fd, "x\n", 2, size), 2);
             size += 2;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string path = dir.file("LvlTypes.txt");
        // Large enough that each read takes a while for the other program to change it in.
        TempDir::write(path, test::repeat("Level\t0\t1\t1\t0\r\n", 4 << 20));
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        off_t size = lseek(fd, 0, SEEK_END);
        std::atomic<bool> stop{false};
        std::atomic<bool> started{false};
        std::thread other([&] {
            while (!stop) {
                change.step(fd, size);
                started = true;
            }
        });
        while (!started) {
            std::this_thread::yield();
        }
        // The window's Load, and the rule it reads through with a reader that counts the
        // reads: the first and the one retry, no more.
        TableDocument document;
        const std::string loaded = errorOf([&] { document.Load(path); });
        int reads = 0;
        const std::string counted = errorOf([&] {
            readUnchanged(path, [&](const FileReader& file) {
                ++reads;
                return bytesOf(file);
            });
        });
        stop = true;
        other.join();
        close(fd);
        EXPECT_EQ(loaded, "Failed to Load Stream");
        EXPECT_EQ(document.MyEdit().lineCount(), 0U);
        EXPECT_EQ(counted, "Failed to Load Stream");
        EXPECT_EQ(reads, 2);
    }
}

// A writer that takes an exclusive lock (as a careful editor does while it writes the file
// in place) makes opening the table wait for it, but not for ever: either kind of lock.
TEST(FileReader, WaitsForAWritersLockButNotForEver) {
    for (const LockKind kind : LockKinds) {
        SCOPED_TRACE(nameOf(kind));
        TempDir dir;
        const std::string path = dir.file("LvlTypes.txt");
        TempDir::write(path, "old\r\n");
        {
            // The writer finishes soon after the opening began: the table reads as it wrote it.
            LockingWriter writer(path, kind, std::chrono::milliseconds(200),
                                 [](int fd) { return pwrite(fd, "new\r\n", 5, 0) == 5; });
            if (!writer.lockHeld()) {
                GTEST_SKIP() << "no file locks here";
            }
            const FileReader file(path);
            EXPECT_EQ(bytesOf(file), "new\r\n");
            EXPECT_TRUE(writer.finish()) << "the writer did not change the table";
        }
        // One that never finishes: the opening gives up.
        const LockingWriter keeping(path, kind, std::chrono::minutes(1));
        EXPECT_EQ(errorOf([&] { FileReader file(path); }), "Cannot open file " + path);
    }
}

// A writer that holds a lock (as a careful editor does while it writes the table in place)
// may change the table until it lets go: every save waits for it and only then measures
// the table. A save in place that fails puts back the writer's bytes, not the ones before,
// and one that goes through is not stopped by a table the writer cut; a replace takes the
// permission bits as the writer left them. Either kind of lock.
TEST(ReplaceFileWith, WaitsForAWritersLockBeforeItMeasuresTheTable) {
    struct Case {
        const char* name;
        bool secondLink; // which makes the save write in place
        std::function<bool(int fd)> change;
        bool saveFails;
        std::string content; // what the table then holds
        mode_t mode;
    };
    const Case cases[] = {
        {"in place, grown by the writer, the save fails", true,
         [](int fd) { return pwrite(fd, "grown\n", 6, 4) == 6; }, true, "old\ngrown\n", 0644},
        {"in place, cut by the writer", true, [](int fd) { return ftruncate(fd, 2) == 0; }, false,
         "new", 0644},
        {"replaced, its mode changed by the writer", false,
         [](int fd) { return fchmod(fd, 0600) == 0; }, false, "new", 0600},
    };
    for (const LockKind kind : LockKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ", " + c.name);
            TempDir dir;
            const std::string path = dir.file("LvlTypes.txt");
            TempDir::write(path, "old\n");
            ASSERT_EQ(chmod(path.c_str(), 0644), 0);
            if (c.secondLink) {
                ASSERT_EQ(link(path.c_str(), dir.file("second link.txt").c_str()), 0);
            }
            LockingWriter writer(path, kind, std::chrono::milliseconds(300), c.change);
            if (!writer.lockHeld()) {
                GTEST_SKIP() << "no file locks here";
            }
            const std::string message = errorOf([&] {
                quorvel::replaceFileWith(path, [&](const ByteSink& write) {
                    write("new");
                    if (c.saveFails) {
                        throw TableError::failedToSave();
                    }
                });
            });
            EXPECT_TRUE(writer.finish()) << "the writer did not change the table";
            EXPECT_EQ(message, c.saveFails ? "Failed to Save Stream" : "");
            EXPECT_EQ(TempDir::read(path), c.content);
            EXPECT_EQ(modeOf(path), c.mode);
        }
    }
}

// A writer that never lets go keeps its table: the save gives up, whichever way it takes
// and whichever kind of lock the writer holds.
TEST(ReplaceFileWith, RefusesATableThatAWriterKeepsLocked) {
    for (const LockKind kind : LockKinds) {
        for (const bool secondLink : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + (secondLink ? ", in place" : ", replaced"));
            TempDir dir;
            const std::string path = dir.file("LvlTypes.txt");
            TempDir::write(path, "old\n");
            if (secondLink) {
                ASSERT_EQ(link(path.c_str(), dir.file("second link.txt").c_str()), 0);
            }
            const LockingWriter writer(path, kind, std::chrono::minutes(1));
            if (!writer.lockHeld()) {
                GTEST_SKIP() << "no file locks here";
            }
            EXPECT_EQ(errorOf([&] { replaceFileWith(path, "new"); }), "Cannot create file " + path);
            EXPECT_EQ(TempDir::read(path), "old\n");
            EXPECT_EQ(dir.listing(),
                      secondLink ? "LvlTypes.txt\nsecond link.txt\n" : "LvlTypes.txt\n");
        }
    }
}

// The files of /proc and /sys tell a size of 0 whatever they hold: Load takes none of them
// for an empty table. A file that is empty is one.
TEST(Load, RefusesAFileWhoseSizeTellsNothingOfItsContent) {
    for (const char* path : {"/proc/self/status", "/proc/version", "/sys/kernel/osrelease"}) {
        SCOPED_TRACE(path);
        struct stat st {};
        if (stat(path, &st) != 0 || st.st_size != 0) {
            continue;
        }
        TableDocument document;
        EXPECT_EQ(errorOf([&] { document.Load(path); }), "Failed to Load Stream");
        EXPECT_EQ(errorOf([&] { FileReader file(path); }), "Failed to Load Stream");
    }
    TempDir dir;
    TempDir::write(dir.file("empty.txt"), "");
    TableDocument document;
    EXPECT_EQ(errorOf([&] { document.Load(dir.file("empty.txt")); }), "");
}

TEST(ReplaceFileWith, WritesANewFileWithTheUsualPermissions) {
    TempDir dir;
    const mode_t oldMask = umask(027);
    replaceFileWith(dir.file("new.txt"), "content");
    umask(oldMask);
    EXPECT_EQ(TempDir::read(dir.file("new.txt")), "content");
    EXPECT_EQ(modeOf(dir.file("new.txt")), 0640u);
    EXPECT_EQ(dir.listing(), "new.txt\n");
}

TEST(ReplaceFileWith, KeepsThePermissionBitsOfTheFileItReplaces) {
    TempDir dir;
    const std::string path = dir.file("table.txt");
    for (const mode_t mode : {0600u, 0751u, 0640u | S_ISGID, 0200u}) {
        TempDir::write(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        replaceFileWith(path, "new");
        EXPECT_EQ(modeOf(path), mode);
        // Read back by its owner whatever its bits, as root or not.
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(TempDir::read(path), "new");
    }
    EXPECT_EQ(dir.listing(), "table.txt\n");
}

// Its owner made it read-only: not even root, who passes the permission bits, saves it.
TEST(ReplaceFileWith, RefusesAReadOnlyFileAndLeavesItAsItWas) {
    TempDir dir;
    const std::string path = dir.file("table.txt");
    for (const mode_t mode : {0444u, 0400u, 0555u, 0000u}) {
        TempDir::write(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        EXPECT_EQ(errorOf([&] { replaceFileWith(path, "new"); }), "Cannot create file " + path);
        EXPECT_EQ(modeOf(path), mode);
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(TempDir::read(path), "old");
    }
    EXPECT_EQ(dir.listing(), "table.txt\n");
}

TEST(ReplaceFileWith, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0700), 0);
    TempDir::write(dir.file("data/real.txt"), "old");
    ASSERT_EQ(symlink("data/real.txt", dir.file("relative").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("relative").c_str(), dir.file("chained").c_str()), 0);
    ASSERT_EQ(symlink("data/later.txt", dir.file("dangling").c_str()), 0);

    replaceFileWith(dir.file("chained"), "new");
    replaceFileWith(dir.file("dangling"), "made");

    EXPECT_EQ(TempDir::read(dir.file("data/real.txt")), "new");
    EXPECT_EQ(TempDir::read(dir.file("data/later.txt")), "made");
    char link[256] = {};
    ASSERT_GT(readlink(dir.file("relative").c_str(), link, sizeof link - 1), 0);
    EXPECT_STREQ(link, "data/real.txt");
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("dangling").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.listing(), "chained\ndangling\ndata\nrelative\n");
}

#endif

TEST(ReplaceFileWith, SaysCannotCreateWhenThereIsNoPlaceForTheFile) {
    TempDir dir;
    const std::string inMissingFolder = dir.file("missing/table.txt");
    EXPECT_EQ(errorOf([&] { replaceFileWith(inMissingFolder, "x"); }),
              "Cannot create file " + inMissingFolder);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder")));
    EXPECT_EQ(errorOf([&] { replaceFileWith(dir.file("folder"), "x"); }),
              "Cannot create file " + dir.file("folder"));
    EXPECT_EQ(dir.listing(), "folder\n");
}

// A long but legal name (up to 255 bytes on Linux, 255 characters on Windows): Save As
// makes the table and Save replaces it like any other, their temporaries' names cut to
// fit beside it.
TEST(ReplaceFileWith, SavesATableWithALongButLegalName) {
    for (const std::size_t length : {235u, 250u, 255u}) {
        SCOPED_TRACE(length);
        TempDir dir;
        const std::string name = std::string(length - 4, 'L') + ".txt";
        const std::string path = dir.file(name);
        replaceFileWith(path, "made");
        EXPECT_EQ(bytesOf(path), "made");
        replaceFileWith(path, "saved");
        EXPECT_EQ(bytesOf(path), "saved");
        EXPECT_EQ(dir.listing(), name + "\n");
    }
}

#ifndef _WIN32
// Two saves of one table at once (two windows on it, or a window and a script): each goes
// through whole, the table ends as one of them wrote it, and nothing is left beside it.
// Replaced, and written in place beside a second hard link. (Under Wine, ReplaceFileW
// refuses one of two at once: that save fails and leaves the table whole.)
TEST(ReplaceFileWith, TwoSavesAtOnceEachGoThrough) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        TempDir dir;
        const std::string path = dir.file("LvlTypes.txt");
        TempDir::write(path, "old");
        std::string listing = "LvlTypes.txt\n";
        if (inPlace) {
            ASSERT_EQ(link(path.c_str(), dir.file("second link.txt").c_str()), 0);
            listing += "second link.txt\n";
        }
        const std::string texts[] = {std::string(200000, 'a'), std::string(300000, 'b')};
        std::string messages[2];
        {
            std::vector<std::thread> savers;
            for (int which = 0; which < 2; ++which) {
                savers.emplace_back([&, which] {
                    for (int save = 0; save < 20; ++save) {
                        messages[which] += errorOf([&] { replaceFileWith(path, texts[which]); });
                    }
                });
            }
            for (std::thread& saver : savers) {
                saver.join();
            }
        }
        EXPECT_EQ(messages[0], "");
        EXPECT_EQ(messages[1], "");
        const std::string now = bytesOf(path);
        EXPECT_TRUE(now == texts[0] || now == texts[1]) << now.size() << " bytes";
        EXPECT_EQ(dir.listing(), listing);
    }
}

TEST(ReplaceFileWith, AFailedWriteLeavesTheOriginalIntactAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("LvlTypes.txt");
    const std::string original(64 * 1024, 'o');
    TempDir::write(path, original);

    // A file size limit makes the write fail part way, as a full disk would.
    const int status = inChildWithFileSizeLimit(16 * 1024, [&] {
        const std::string message =
            errorOf([&] { replaceFileWith(path, std::string(128 * 1024, 'n')); });
        return message == "Failed to Save Stream" ? 0 : 11;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::sameText(TempDir::read(path), original));
    EXPECT_EQ(dir.listing(), "LvlTypes.txt\n");
}
#endif

} // namespace
} // namespace quorvel
