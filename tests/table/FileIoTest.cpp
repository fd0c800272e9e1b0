#include "table/FileIo.h"

#include "TempDir.h"
#include "TestText.h"
#include "table/TableError.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::errorOf;

using test::TempDir;

// The tests of FIFOs, devices, permission bits, symbolic links and a file size limit are
// for POSIX systems; tests/windows has what stands for them on Windows.
#ifndef _WIN32
// Runs action in a child process (for limits that must not reach the test runner) and
// gives its exit status, or -1 when it did not exit normally.
int inChild(const std::function<int()>& action) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(action());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

#endif

TEST(ReadRegularFile, ReadsTheWholeContentBytesUnchanged) {
    TempDir dir;
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    TempDir::write(dir.file("table.txt"), content);
    EXPECT_EQ(readRegularFile(dir.file("table.txt")), content);
    TempDir::write(dir.file("empty.txt"), "");
    EXPECT_EQ(readRegularFile(dir.file("empty.txt")), "");
}

#ifndef _WIN32
TEST(ReadRegularFile, RefusesWhatIsNotARegularFileAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each of these would block or never end if it were read.
    for (const std::string& path :
         {dir.path(), fifo, std::string("/dev/zero"), dir.file("missing.txt")}) {
        EXPECT_EQ(errorOf([&] { readRegularFile(path); }), "Cannot open file " + path);
    }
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
    for (const mode_t mode : {0600u, 0751u, 0444u}) {
        TempDir::write(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        replaceFileWith(path, "new");
        EXPECT_EQ(TempDir::read(path), "new");
        EXPECT_EQ(modeOf(path), mode);
    }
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

#ifndef _WIN32
TEST(ReplaceFileWith, AFailedWriteLeavesTheOriginalIntactAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("LvlTypes.txt");
    const std::string original(64 * 1024, 'o');
    TempDir::write(path, original);

    // A file size limit makes the write fail part way, as a full disk would.
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        const std::string message =
            errorOf([&] { replaceFileWith(path, std::string(128 * 1024, 'n')); });
        return message == "Failed to Save Stream" ? 0 : 11;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(TempDir::read(path), original);
    EXPECT_EQ(dir.listing(), "LvlTypes.txt\n");
}
#endif

} // namespace
} // namespace quorvel
