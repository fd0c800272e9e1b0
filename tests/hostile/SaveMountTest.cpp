// Saves where the file system has its say: a read-only mount (made for the test in a mount
// namespace of a child's own, so that nothing stays mounted after it) refuses them, and
// one without unnamed files takes them through named temporaries, every way a save goes.
// As root and as an ordinary user.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using namespace test::saves;
using test::asUser;
using test::TempDir;

const std::string OldText = "Name\tA\nfirst\t0\n";
const std::string NewText = "Name\tA\r\nfirst\t0\r\n";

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

// Makes the system refuse unnamed files (O_TMPFILE) to this process and its children, as a
// file system without them (FUSE's, vfat) does: EOPNOTSUPP. false where it cannot.
bool refuseUnnamedFiles() {
#if defined(__x86_64__)
    constexpr std::uint32_t Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t Arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    // O_TMPFILE less the O_DIRECTORY it carries: the bit only it sets.
    constexpr std::uint32_t Unnamed = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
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
        const std::string table = home + "/LvlTypes.txt";
        const std::string answer = asUser({saver, group}, [&]() -> std::string {
            if (!refuseUnnamedFiles()) {
                return "skip: " + std::string(std::strerror(errno));
            }
            if (const int unnamed = ::open(home.c_str(), O_TMPFILE | O_RDWR, 0600);
                unnamed >= 0 || errno != EOPNOTSUPP) {
                return "(unnamed files are not refused)";
            }
            std::string got = checked("Save As", saveMessage(document, table), "", table, NewText);
            TempDir::write(table, OldText);
            got += checked("replace", saveMessage(document, table), "", table, NewText);
            TempDir::write(table, OldText);
            ::link(table.c_str(), (home + "/second link.txt").c_str());
            got += checked("in place", saveMessage(document, table), "", home + "/second link.txt",
                           NewText);
            return got;
        });
        if (answer.starts_with("skip: ")) {
            GTEST_SKIP() << "the system's unnamed files cannot be refused here: "
                         << answer.substr(6);
        }
        EXPECT_EQ(answer, "");
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home)) {
            ++entries;
        }
        EXPECT_EQ(entries, 2u) << "something was left beside the table";
    }
}

} // namespace
} // namespace quorvel
