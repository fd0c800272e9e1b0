// Saves through symbolic links follow them as the system does for the user who saves:
// with fs.protected_symlinks, a link that another user planted in a sticky folder that
// anyone may write (as /tmp is) is refused, as cat and every other program refuse it,
// whether it points at the user's own table or at a file that Save As would make. A link
// the user may follow stays a link, and its target is saved. Likewise a file planted there
// under fs.protected_regular, which the user's own shell would not write into.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/KernelSetting.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace test::saves;
using test::asUser;
using test::KernelSetting;
using test::TempDir;
namespace fs = std::filesystem;

struct LinkCase {
    const char* name;
    uid_t saver; // 0 for root
    // The owner of the link in the sticky folder; the folder is root's.
    uid_t linkOwner;
    // Whether the link points at the saver's table or at a file that is not there yet.
    bool toNewFile;
    bool refused;
};

constexpr LinkCase LinkCases[] = {
    {"a user, another user's link to their table", Nobody, Other, false, true},
    {"a user, another user's dangling link", Nobody, Other, true, true},
    {"root, another user's link to root's table", 0, Other, false, true},
    {"a user, their own link to their table", Nobody, Nobody, false, false},
    {"a user, their own dangling link", Nobody, Nobody, true, false},
    {"a user, a link of the folder's owner", Nobody, 0, false, false},
};

TEST(SaveLinkTest, ALinkInAStickyFolderIsFollowedOnlyWhereTheSystemFollowsIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make the links of other users these cases need";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));

    const KernelSetting protection("fs/protected_symlinks", "1");
    if (!protection.isSet()) {
        GTEST_SKIP() << protection.whyNot();
    }
    for (const LinkCase& c : LinkCases) {
        SCOPED_TRACE(c.name);
        const std::string home = dir.file(std::string("home-") + std::to_string(&c - LinkCases));
        const std::string sticky = home + "-sticky";
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), c.saver, c.saver == 0 ? 0 : NoGroup), 0);
        ASSERT_EQ(::mkdir(sticky.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
        const std::string table = home + "/LvlTypes.txt";
        TempDir::write(table, OldText);
        ASSERT_EQ(::chown(table.c_str(), c.saver, c.saver == 0 ? 0 : NoGroup), 0);
        const std::string target = c.toNewFile ? home + "/New.txt" : table;
        const std::string link = sticky + "/LvlTypes.txt";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner == 0 ? 0 : NoGroup), 0);
        struct stat before {};
        ASSERT_EQ(::stat(table.c_str(), &before), 0);

        const auto save = [&] { return saveMessage(document, link); };
        const std::string message = c.saver == 0 ? save() : asUser({c.saver, NoGroup}, save);

        EXPECT_EQ(message, c.refused ? "Cannot create file " + link : "");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), target);
        const std::string saved = c.refused ? OldText : NewText;
        if (c.toNewFile) {
            EXPECT_EQ(fs::exists(target), !c.refused);
            EXPECT_EQ(TempDir::read(table), OldText);
            if (!c.refused) {
                EXPECT_EQ(TempDir::read(target), NewText);
            }
        } else {
            EXPECT_EQ(TempDir::read(table), saved);
        }
        struct stat after {};
        ASSERT_EQ(::stat(table.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (c.refused) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        EXPECT_EQ(fs::directory_entry(home).exists(), true);
        EXPECT_EQ(entryCount(home), c.toNewFile && !c.refused ? 2u : 1u) << "something left beside";
    }
}

// Another user plants a writable LvlTypes.txt in a sticky folder that others may write;
// where fs.protected_regular keeps the victim's shell from writing into it (1: a folder
// anyone may write, 2: one a group may write too), Save As is refused as well, and the
// planted file stays as it was. A file of the saver's own there is saved as ever.
TEST(SaveLinkTest, AFilePlantedInAStickyFolderIsRefusedWhereTheSystemRefusesCreatingIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can plant the files of other users these cases need";
    }
    struct Case {
        const char* name;
        const char* setting;
        mode_t folderMode;
        uid_t saver;
        uid_t planter;
        bool refused;
    };
    const Case cases[] = {
        {"a user, another's file, a folder anyone may write", "1", 01777, Nobody, Other, true},
        {"root, another's file, a folder anyone may write", "1", 01777, 0, Other, true},
        {"a user, another's file, a group's folder at 2", "2", 01770, Nobody, Other, true},
        {"a user, another's file, a group's folder at 1", "1", 01770, Nobody, Other, false},
        {"a user, their own file", "2", 01777, Nobody, Nobody, false},
        {"a user, another's file, unprotected", "0", 01777, Nobody, Other, false},
    };
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KernelSetting protection("fs/protected_regular", c.setting);
        if (!protection.isSet()) {
            GTEST_SKIP() << protection.whyNot();
        }
        const std::string sticky = dir.file("sticky-" + std::to_string(&c - cases));
        ASSERT_EQ(::mkdir(sticky.c_str(), 0755), 0);
        // The group of both users, which a group's folder lets write.
        ASSERT_EQ(::chown(sticky.c_str(), 0, NoGroup), 0);
        ASSERT_EQ(::chmod(sticky.c_str(), c.folderMode), 0);
        const std::string planted = sticky + "/LvlTypes.txt";
        TempDir::write(planted, "planted\n");
        ASSERT_EQ(::chown(planted.c_str(), c.planter, NoGroup), 0);
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);

        const auto save = [&] { return saveMessage(document, planted); };
        const std::string message = c.saver == 0 ? save() : asUser({c.saver, NoGroup}, save);
        EXPECT_EQ(message, c.refused ? "Cannot create file " + planted : "");
        EXPECT_EQ(TempDir::read(planted), c.refused ? "planted\n" : NewText);
        EXPECT_EQ(entryCount(sticky), 1u) << "something left beside";
    }
}

} // namespace
} // namespace quorvel
