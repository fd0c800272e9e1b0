// Which way a save takes, tried on the tables people keep: another user's file, a shared
// (setgid) folder, a second hard link, a folder that takes no new file or no removal, a
// sticky folder, a name too long for a temporary beside it, a bind-mounted file, a
// read-only file. Each save must keep the table's owner, group, permission bits and links,
// leave nothing beside it, and refuse what the user may not write. Run as root, as the
// tests are; the cases of an ordinary user run in a child process that has become one.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/ImmutableFlag.h"
#include "tests/hostile/KernelSetting.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using namespace test::saves;
using test::asUser;
using test::ImmutableFlag;
using test::KernelSetting;
using test::TempDir;
namespace fs = std::filesystem;

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// How a save went: the way it took shows in the table's inode number.
enum class Way { Replaced, InPlace, Untouched };

struct SaveCase {
    const char* name;
    // Makes the table (and what is around it) under dir and gives its path.
    std::function<std::string(const TempDir& dir)> arrange;
    // The user who saves; 0 for root.
    uid_t user = 0;
    gid_t group = 0;
    Way way = Way::Replaced;
    // "" for a save that goes through; with %s for the path.
    const char* message = "";
    // Needs the immutable flag (or flag) on this, relative to dir.
    const char* immutable = "";
    int flag = FS_IMMUTABLE_FL;
};

std::string makeTable(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
    TempDir::write(path, OldText);
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
}

std::string makeFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
}

// Gives the table an access control list that lets user only read it, though its bits let
// anyone write it.
std::string denyWriting(const std::string& path, uid_t user) {
    const std::string text =
        "user::rw-,user:" + std::to_string(user) + ":r--,group::rw-,mask::rw-,other::rw-";
    const acl_t acl = ::acl_from_text(text.c_str());
    EXPECT_NE(acl, nullptr);
    EXPECT_EQ(::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0) << std::strerror(errno);
    ::acl_free(acl);
    return path;
}

const std::vector<SaveCase>& saveCases() {
    static const std::vector<SaveCase> cases = {
        {"root saves another user's writable file",
         [](const TempDir& dir) {
             return makeTable(dir.file("LvlTypes.txt"), Nobody, NoGroup, 0640);
         }},
        {"root saves in a shared setgid folder a file of another group",
         [](const TempDir& dir) {
             makeFolder(dir.file("shared"), 0, OtherGroup, 02775);
             return makeTable(dir.file("shared/LvlTypes.txt"), Nobody, NoGroup, 0664);
         }},
        {"root saves a file of set-group-id mode",
         [](const TempDir& dir) {
             return makeTable(dir.file("LvlTypes.txt"), Other, OtherGroup, 02750);
         }},
        {"a second hard link",
         [](const TempDir& dir) {
             const std::string path = makeTable(dir.file("LvlTypes.txt"), 0, 0, 0644);
             EXPECT_EQ(::link(path.c_str(), dir.file("second link.txt").c_str()), 0);
             return path;
         },
         0, 0, Way::InPlace},
        {"a long name, whose temporary's is cut to fit beside it",
         [](const TempDir& dir) {
             return makeTable(dir.file(std::string(251, 'L') + ".txt"), 0, 0, 0644);
         }},
        {"root and a folder that takes no new file",
         [](const TempDir& dir) {
             makeFolder(dir.file("locked"), 0, 0, 0755);
             return makeTable(dir.file("locked/LvlTypes.txt"), 0, 0, 0644);
         },
         0, 0, Way::InPlace, "", "locked"},
        // It takes new files but lets none go again: no temporary is ever named there.
        {"root and an append-only folder",
         [](const TempDir& dir) {
             makeFolder(dir.file("kept"), 0, 0, 0755);
             return makeTable(dir.file("kept/LvlTypes.txt"), 0, 0, 0644);
         },
         0, 0, Way::InPlace, "", "kept", FS_APPEND_FL},
        {"root and a read-only file",
         [](const TempDir& dir) {
             return makeTable(dir.file("LvlTypes.txt"), Nobody, NoGroup, 0444);
         },
         0, 0, Way::Untouched, "Cannot create file %s"},
        {"root and a file without any write bit",
         [](const TempDir& dir) { return makeTable(dir.file("LvlTypes.txt"), 0, 0, 0500); }, 0, 0,
         Way::Untouched, "Cannot create file %s"},
        {"a user saves their own file",
         [](const TempDir& dir) {
             makeFolder(dir.file("home"), Nobody, NoGroup, 0755);
             return makeTable(dir.file("home/LvlTypes.txt"), Nobody, NoGroup, 0600);
         },
         Nobody, NoGroup},
        {"a user and their read-only file",
         [](const TempDir& dir) {
             makeFolder(dir.file("home"), Nobody, NoGroup, 0755);
             return makeTable(dir.file("home/LvlTypes.txt"), Nobody, NoGroup, 0444);
         },
         Nobody, NoGroup, Way::Untouched, "Cannot create file %s"},
        {"a user and a file they may only read",
         [](const TempDir& dir) {
             makeFolder(dir.file("home"), Nobody, NoGroup, 0777);
             return makeTable(dir.file("home/LvlTypes.txt"), Other, OtherGroup, 0644);
         },
         Nobody, NoGroup, Way::Untouched, "Cannot create file %s"},
        {"a user and a folder they may not write",
         [](const TempDir& dir) {
             makeFolder(dir.file("shared"), 0, 0, 0755);
             return makeTable(dir.file("shared/LvlTypes.txt"), Nobody, NoGroup, 0644);
         },
         Nobody, NoGroup, Way::InPlace},
        {"a user and another user's writable file",
         [](const TempDir& dir) {
             makeFolder(dir.file("shared"), 0, 0, 0777);
             return makeTable(dir.file("shared/LvlTypes.txt"), Other, OtherGroup, 0666);
         },
         Nobody, NoGroup, Way::InPlace},
        {"a user denied by the table's access control list",
         [](const TempDir& dir) {
             makeFolder(dir.file("shared"), 0, 0, 0777);
             return denyWriting(makeTable(dir.file("shared/LvlTypes.txt"), Other, OtherGroup, 0666),
                                Nobody);
         },
         Nobody, NoGroup, Way::Untouched, "Cannot create file %s"},
        {"a user and another user's file in a sticky folder",
         [](const TempDir& dir) {
             makeFolder(dir.file("sticky"), 0, 0, 01777);
             return makeTable(dir.file("sticky/LvlTypes.txt"), Other, NoGroup, 0666);
         },
         Nobody, NoGroup, Way::InPlace},
        {"a user and their own file in a sticky folder",
         [](const TempDir& dir) {
             makeFolder(dir.file("sticky"), 0, 0, 01777);
             return makeTable(dir.file("sticky/LvlTypes.txt"), Nobody, NoGroup, 0640);
         },
         Nobody, NoGroup},
    };
    return cases;
}

// Every entry under root with its owner, group, mode and link count, and its bytes unless
// it is the table itself (the same inode as table), which the case checks on its own.
std::string around(const std::string& root, const struct stat& table) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        const struct stat st = statOf(path);
        std::string what = std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " +
                           std::to_string(st.st_mode) + " " + std::to_string(st.st_nlink);
        const bool isTable = st.st_ino == table.st_ino && st.st_dev == table.st_dev;
        if (S_ISREG(st.st_mode) && !isTable) {
            what += " " + TempDir::read(path);
        }
        entries[path.substr(root.size())] = what;
    }
    std::string text;
    for (const auto& [path, what] : entries) {
        text += path + " " + what + "\n";
    }
    return text;
}

class EverySave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(EverySave, KeepsTheTableItsOwnerAndItsLinksAndLeavesNothingBeside) {
    const SaveCase& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make the files of other users these cases need";
    }
    // In a sticky folder fs.protected_regular refuses another user's file to everyone
    // (SaveLinkTest has it on); here it is off, as these cases were made for.
    const KernelSetting unprotected("fs/protected_regular", "0");
    if (!unprotected.isSet()) {
        GTEST_SKIP() << unprotected.whyNot();
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    if (c.user != 0) {
        if (const std::string why = test::whyUserCannotReach({c.user, c.group}, dir.path(), X_OK);
            !why.empty()) {
            GTEST_SKIP() << why << " (the temporary folder must be open to every user)";
        }
    }
    const std::string table = c.arrange(dir);
    TableDocument document;
    document.Load(table);

    std::unique_ptr<ImmutableFlag> flag;
    if (*c.immutable) {
        flag = std::make_unique<ImmutableFlag>(dir.file(c.immutable), c.flag);
        if (!flag->isSet()) {
            GTEST_SKIP() << "this file system cannot give " << c.immutable << " that flag";
        }
    }
    const struct stat before = statOf(table);
    const std::string aroundBefore = around(dir.path(), before);
    // A moment between, so that a write shows in the modification time.
    ::usleep(10'000);

    const auto save = [&] { return saveMessage(document, table); };
    const std::string message = c.user == 0 ? save() : asUser({c.user, c.group}, save);
    flag.reset();

    std::string expected = c.message;
    if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
        expected.replace(at, 2, table);
    }
    EXPECT_EQ(message, expected);
    const struct stat after = statOf(table);
    EXPECT_EQ(TempDir::read(table), c.way == Way::Untouched ? OldText : NewText);
    EXPECT_EQ(around(dir.path(), after), aroundBefore);
    if (c.way == Way::Replaced) {
        EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
    } else {
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    }
    if (c.way == Way::Untouched) {
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
}

// The case's name as a test's: its letters and digits, the words joined.
std::string caseName(const ::testing::TestParamInfo<SaveCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(SaveWayTest, EverySave, ::testing::ValuesIn(saveCases()), caseName);

// The flags of chattr that the tables here carry: no dump (d), no access times (A),
// synchronous writes (S).
constexpr int TableFlags = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL;

// The file's flags; -1 where it has none to give.
int flagsOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = -1;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        flags = -1;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return flags;
}

bool addFlags(const std::string& path, int flags) {
    int now = flagsOf(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    now |= flags;
    const bool set = fd >= 0 && now >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return set;
}

std::string attributeOf(const std::string& path, const std::string& name) {
    char value[64] = {};
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
    return size >= 0 ? std::string(value, static_cast<std::size_t>(size)) : "(none)";
}

// A table in a folder of its owner's, who saves it.
std::string ownTable(const TempDir& dir, uid_t owner) {
    const gid_t group = owner == 0 ? 0 : NoGroup;
    makeFolder(dir.file("home"), owner, group, 0755);
    return makeTable(dir.file("home/LvlTypes.txt"), owner, group, 0644);
}

// The replace keeps what the table carries: its extended attributes (of the user kind for
// anyone, where root saves also of the trusted and security kinds, which only root may
// set) and its flags. As this user, and as an ordinary one where this is root.
TEST(SaveWayTest, TheReplaceKeepsTheExtendedAttributesAndTheFlags) {
    std::vector<uid_t> savers = {::geteuid()};
    bool flagless = false;
    if (::geteuid() == 0) {
        savers.push_back(Nobody);
    }
    for (const uid_t saver : savers) {
        SCOPED_TRACE("saved by uid " + std::to_string(saver));
        TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string table =
            ::geteuid() == 0 ? ownTable(dir, saver) : dir.file("LvlTypes.txt");
        if (::geteuid() != 0) {
            TempDir::write(table, OldText);
        }
        std::vector<std::pair<std::string, std::string>> kept = {
            {"user.quorvel.note", "kept across saves"}};
        if (saver == 0) {
            kept.emplace_back("trusted.quorvel", "t");
            kept.emplace_back("security.quorvel", "s");
        }
        for (const auto& [name, value] : kept) {
            if (::setxattr(table.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) {
                GTEST_SKIP() << "no " << name << " here: " << std::strerror(errno);
            }
        }
        const int flags = addFlags(table, TableFlags) ? TableFlags : 0;
        TableDocument document;
        document.Load(table);
        const ino_t before = statOf(table).st_ino;

        const auto save = [&] { return saveMessage(document, table); };
        EXPECT_EQ(saver == ::geteuid() ? save() : asUser({saver, NoGroup}, save), "");
        EXPECT_NE(statOf(table).st_ino, before) << "written in place";
        EXPECT_EQ(TempDir::read(table), NewText);
        for (const auto& [name, value] : kept) {
            EXPECT_EQ(attributeOf(table, name), value) << name;
        }
        EXPECT_EQ(flagsOf(table) & TableFlags, flags);
        EXPECT_EQ(statOf(table).st_uid, saver);
        flagless = flagless || flags == 0;
    }
    if (flagless) {
        GTEST_SKIP() << "this file system has no flags to keep; only the attributes were tried";
    }
}

// An attribute that root gave the table and its owner may not give a new file: the
// owner's save writes the table in place, and the attribute stays.
TEST(SaveWayTest, AnAttributeTheUserCannotGiveKeepsTheTableInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a user's table an attribute of the security kind";
    }
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string table = ownTable(dir, Nobody);
    if (::setxattr(table.c_str(), "security.quorvel", "s", 1, 0) != 0) {
        GTEST_SKIP() << "no security.* attributes here: " << std::strerror(errno);
    }
    TableDocument document;
    document.Load(table);
    const ino_t before = statOf(table).st_ino;

    EXPECT_EQ(asUser({Nobody, NoGroup}, [&] { return saveMessage(document, table); }), "");
    EXPECT_EQ(statOf(table).st_ino, before) << "replaced";
    EXPECT_EQ(TempDir::read(table), NewText);
    EXPECT_EQ(attributeOf(table, "security.quorvel"), "s");
    EXPECT_EQ(dir.listing(), "home\n");
}

// A file mounted over the table (as containers mount their configuration) cannot be
// renamed over; it is written in place, and the file under the mount stays as it was.
TEST(SaveWayTest, ABindMountedTableIsWrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may mount";
    }
    TempDir dir;
    const std::string table = dir.file("LvlTypes.txt");
    const std::string source = dir.file("mounted.txt");
    TempDir::write(table, "under the mount\n");
    TempDir::write(source, OldText);
    TableDocument document;
    document.Load(source);

    // In a mount namespace of the child's own, so that nothing stays mounted after it.
    const std::string answer = test::textFromChild([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(source.c_str(), table.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string("skip: ") + std::strerror(errno);
        }
        const std::string message = saveMessage(document, table);
        return message.empty() ? TempDir::read(table) : message;
    });
    if (answer.starts_with("skip: ")) {
        GTEST_SKIP() << "this test may not mount: " << answer.substr(6);
    }
    EXPECT_EQ(answer, NewText);
    EXPECT_EQ(TempDir::read(source), NewText);
    EXPECT_EQ(TempDir::read(table), "under the mount\n");
    EXPECT_EQ(dir.listing(), "LvlTypes.txt\nmounted.txt\n");
}

// A save killed between naming its new file and renaming it leaves a temporary that no
// save holds; the next save of the same table removes it, and nothing else: no name of
// another form than the program's own.
TEST(SaveWayTest, ASaveRemovesTheTablesTemporariesThatNoSaveHolds) {
    TempDir dir;
    const std::string table = dir.file("LvlTypes.txt");
    TempDir::write(table, OldText);
    const std::string stale = dir.file(".LvlTypes.txt.quorvel-4194305-0.tmp");
    const std::string held = dir.file(".LvlTypes.txt.quorvel-4194305-1.tmp");
    TempDir::write(stale, "left by a killed save");
    TempDir::write(held, "being written");
    const std::vector<std::string> others = {
        ".Other.txt.quorvel-4194305-0.tmp", ".LvlTypes.txt.quorvel-4194305-0.bak",
        "LvlTypes.txt.quorvel-4194305-0.tmp", ".LvlTypes.txt.tmp", "LvlTypes.txt~",
        // A user's own, of another form than the program's.
        ".LvlTypes.txt.quorvel-backup.tmp", ".LvlTypes.txt.quorvel-04194305-0.tmp",
        ".LvlTypes.txt.quorvel-4194305-0.tmp~"};
    for (const std::string& other : others) {
        TempDir::write(dir.file(other), "someone else's");
    }
    // A running save holds its temporary's lock.
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    TableDocument document;
    document.Load(table);
    EXPECT_EQ(saveMessage(document, table), "");
    ::close(holder);

    EXPECT_EQ(TempDir::read(table), NewText);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(held));
    for (const std::string& other : others) {
        EXPECT_TRUE(fs::exists(dir.file(other))) << other;
    }
}

} // namespace
} // namespace quorvel
