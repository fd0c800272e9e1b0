// Saves where the file system has its say: a read-only mount (made for the test in a mount
// namespace of a child's own, so that nothing stays mounted after it) refuses them, one
// without unnamed files takes them through named temporaries, every way a save goes, and
// so does a system without /proc; an overlay whose layers lie on other file systems than
// its folders renames them. As root and as an ordinary user.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/hostile/SyscallRefusal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using namespace test::saves;
using test::asUser;
using test::TempDir;

// Runs action in a child of its own mount namespace after mount(); "skip: why" when the
// test may not mount.
std::string withMount(const std::function<bool()>& mount,
                      const std::function<std::string()>& action) {
    if (::geteuid() != 0) {
        return "skip: only root may mount";
    }
    return asUser({0, 0}, [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount()) {
            return std::string("skip: ") + std::strerror(errno);
        }
        return action();
    });
}

// Every line of what a save got wrong; "" when each did as it should.
std::string checked(const std::string& what, const std::string& message,
                    const std::string& expectedMessage, const std::string& path,
                    const std::string& expectedText) {
    std::string report;
    if (message != expectedMessage) {
        report += what + ": \"" + message + "\"\n";
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (expectedText.empty() ? exists : !exists || TempDir::read(path) != expectedText) {
        report += what + ": the file is not as it should be\n";
    }
    return report;
}

// The three ways a save goes, each into home: Save As makes LvlTypes.txt, a save replaces
// it, and a save of it with a second link writes it in place. What they got wrong.
std::string threeSaves(TableDocument& document, const std::string& home) {
    const std::string table = home + "/LvlTypes.txt";
    std::string got = checked("Save As", saveMessage(document, table), "", table, NewText);
    TempDir::write(table, OldText);
    got += checked("replace", saveMessage(document, table), "", table, NewText);
    TempDir::write(table, OldText);
    ::link(table.c_str(), (home + "/second link.txt").c_str());
    got +=
        checked("in place", saveMessage(document, table), "", home + "/second link.txt", NewText);
    return got;
}

TEST(SaveMountTest, AReadOnlyMountRefusesEverySave) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string folder = dir.file("mounted");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string table = folder + "/LvlTypes.txt";
    TempDir::write(table, OldText);
    ASSERT_EQ(::chmod(table.c_str(), 0666), 0);
    TableDocument document;
    document.Load(table);

    const std::string answer = withMount(
        [&] {
            return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                           nullptr) == 0;
        },
        [&] {
            std::string report;
            const std::string saveAs = folder + "/New.txt";
            for (const uid_t saver : {uid_t{0}, Nobody}) {
                const std::string who = saver == 0 ? "root" : "nobody";
                const auto save = [&] {
                    return checked(who + " saves", saveMessage(document, table),
                                   "Cannot create file " + table, table, OldText) +
                           checked(who + " saves as", saveMessage(document, saveAs),
                                   "Cannot create file " + saveAs, saveAs, "");
                };
                report += saver == 0 ? save() : asUser({saver, NoGroup}, save);
            }
            return report;
        });
    if (answer.starts_with("skip: ")) {
        GTEST_SKIP() << "this test may not mount: " << answer.substr(6);
    }
    EXPECT_EQ(answer, "");
    EXPECT_EQ(TempDir::read(table), OldText);
    EXPECT_EQ(dir.listing(), "mounted\n");
}

// Where the file system has no unnamed files, every way a save goes takes named
// temporaries (Save As, a replace) or keeps the bytes in memory (in place), and leaves
// nothing beside the table.
TEST(SaveMountTest, AFileSystemWithoutUnnamedFilesTakesEverySave) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));
    std::vector<uid_t> savers = {::geteuid()};
    if (::geteuid() == 0) {
        savers.push_back(Nobody);
    }
    for (const uid_t saver : savers) {
        SCOPED_TRACE("saved by uid " + std::to_string(saver));
        const gid_t group = saver == ::geteuid() ? ::getegid() : NoGroup;
        const std::string home = dir.file("home-" + std::to_string(saver));
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), saver, group), 0);
        const std::string answer = asUser({saver, group}, [&]() -> std::string {
            if (!test::refuseUnnamedFiles()) {
                return "skip: " + std::string(std::strerror(errno));
            }
            if (const int unnamed = ::open(home.c_str(), O_TMPFILE | O_RDWR, 0600);
                unnamed >= 0 || errno != EOPNOTSUPP) {
                return "(unnamed files are not refused)";
            }
            return threeSaves(document, home);
        });
        if (answer.starts_with("skip: ")) {
            GTEST_SKIP() << "the system's unnamed files cannot be refused here: "
                         << answer.substr(6);
        }
        EXPECT_EQ(answer, "");
        EXPECT_EQ(entryCount(home), 2u) << "something was left beside the table";
    }
}

// Without /proc (a chroot, a container) an ordinary user cannot name an unnamed file: every
// way a save goes takes a named temporary there, and leaves nothing beside the table.
TEST(SaveMountTest, ASystemWithoutProcTakesEverySave) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may mount over /proc";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));
    for (const uid_t saver : {uid_t{0}, Nobody}) {
        SCOPED_TRACE("saved by uid " + std::to_string(saver));
        const std::string home = dir.file("home-" + std::to_string(saver));
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), saver, saver == 0 ? 0 : NoGroup), 0);
        const std::string answer =
            withMount([] { return ::mount("none", "/proc", "tmpfs", MS_RDONLY, nullptr) == 0; },
                      [&]() -> std::string {
                          const auto saves = [&] { return threeSaves(document, home); };
                          return saver == 0 ? saves() : asUser({saver, NoGroup}, saves);
                      });
        if (answer.starts_with("skip: ")) {
            GTEST_SKIP() << "this test may not mount over /proc: " << answer.substr(6);
        }
        EXPECT_EQ(answer, "");
        EXPECT_EQ(entryCount(home), 2u) << "something was left beside the table";
    }
}

// An overlay whose layers lie on other file systems (a container's image and its writable
// layer) reports another device for each file than for its folder, yet renames them as
// any folder does: the table is replaced, not written in place. The test holds the table
// open while it saves: written in place, what it holds open would read the new text.
TEST(SaveMountTest, AnOverlayOnOtherFileSystemsReplacesTheTable) {
    TempDir dir;
    for (const char* folder : {"lower", "upper", "merged"}) {
        ASSERT_EQ(::mkdir(dir.file(folder).c_str(), 0755), 0);
    }
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));
    const std::string table = dir.file("merged/LvlTypes.txt");
    const std::string answer = withMount(
        [&] {
            const std::string upper = dir.file("upper");
            const std::string options = "lowerdir=" + dir.file("lower") + ",upperdir=" + upper +
                                        "/layer,workdir=" + upper + "/work";
            return ::mount("lower", dir.file("lower").c_str(), "tmpfs", 0, nullptr) == 0 &&
                   ::mount("upper", upper.c_str(), "tmpfs", 0, nullptr) == 0 &&
                   ::mkdir((upper + "/layer").c_str(), 0755) == 0 &&
                   ::mkdir((upper + "/work").c_str(), 0755) == 0 &&
                   ::mount("overlay", dir.file("merged").c_str(), "overlay", 0, options.c_str()) ==
                       0;
        },
        [&]() -> std::string {
            TempDir::write(table, OldText);
            const int held = ::open(table.c_str(), O_RDONLY | O_CLOEXEC);
            const std::string message = saveMessage(document, table);
            char bytes[64] = {};
            const ssize_t got = ::pread(held, bytes, sizeof bytes, 0);
            ::close(held);
            return message + "|" + TempDir::read(table) + "|" +
                   std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        });
    if (answer.starts_with("skip: ")) {
        GTEST_SKIP() << "this test may not mount an overlay: " << answer.substr(6);
    }
    EXPECT_EQ(answer, "|" + NewText + "|" + OldText);
}

} // namespace
} // namespace quorvel
