// Saves in a folder with a default access control list, which every new file there
// takes: a replaced table carries exactly its own list (none when it had none) and its
// permission bits, never the folder's; a new table made by Save As gets what any program
// that creates a file there with mode 0666 gets. As root, and as an ordinary user in a
// folder of their own.

#include "table/TableDocument.h"
#include "table/files/TableError.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace test::saves;
using test::asUser;
using test::TempDir;

// The list of the file at path as text with numeric ids, "" when it has only the
// permission bits; "(error)" when it cannot be read.
std::string aclOf(const std::string& path) {
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) {
        return "(error)";
    }
    std::string text;
    if (::acl_equiv_mode(acl, nullptr) != 0) {
        char* written = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
        text = written != nullptr ? written : "(error)";
        ::acl_free(written);
    }
    ::acl_free(acl);
    return text;
}

bool setAcl(const std::string& path, acl_type_t type, const std::string& text) {
    const acl_t acl = ::acl_from_text(text.c_str());
    if (acl == nullptr) {
        return false;
    }
    const bool set = ::acl_set_file(path.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct AclCase {
    const char* name;
    mode_t mode;
    // The table's own list; "" for none.
    std::string acl;
};

const AclCase AclCases[] = {
    {"a 0660 table without a list", 0660, ""},
    {"a 0640 table without a list", 0640, ""},
    {"a table with a list of its own", 0640,
     "user::rw-,user:" + std::to_string(Other) + ":r--,group::r--,mask::r--,other::---"},
};

// Every case in a folder of the saver's whose default list gives Other read and write.
std::string saveAll(TableDocument& document, const TempDir& dir) {
    std::string report;
    for (const AclCase& c : AclCases) {
        const std::string table = dir.file("folder/" + std::string(c.name) + ".txt");
        const int fd = ::open(table.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, OldText.data(), OldText.size()) < 0 || ::close(fd) != 0 ||
            ::fchmodat(AT_FDCWD, table.c_str(), c.mode, 0) != 0 ||
            !setAcl(table, ACL_TYPE_ACCESS,
                    c.acl.empty() ? "u::rw-,g::r--,o::---" : c.acl.c_str()) ||
            ::chmod(table.c_str(), c.mode) != 0) {
            return "(cannot make " + table + ")";
        }
        const ino_t before = inodeOf(table);
        std::string message;
        try {
            document.Save(table);
        } catch (const TableError& error) {
            message = error.what();
        }
        if (!message.empty() || TempDir::read(table) != NewText || inodeOf(table) == before) {
            report += std::string(c.name) + ": not replaced: " + message + "\n";
        }
        if (modeOf(table) != c.mode || aclOf(table) != c.acl) {
            report += std::string(c.name) + ": mode " + std::to_string(modeOf(table)) + " list \"" +
                      aclOf(table) + "\"\n";
        }
    }
    // Save As: the same as a file any program makes there.
    const std::string made = dir.file("folder/made by a program.txt");
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return report + "(cannot make " + made + ")";
    }
    ::close(fd);
    const std::string saved = dir.file("folder/saved as.txt");
    try {
        document.Save(saved);
    } catch (const TableError& error) {
        report += std::string("Save As: ") + error.what() + "\n";
    }
    if (modeOf(saved) != modeOf(made) || aclOf(saved) != aclOf(made) || aclOf(made).empty()) {
        report += "Save As: mode " + std::to_string(modeOf(saved)) + " list \"" + aclOf(saved) +
                  "\", a program's: mode " + std::to_string(modeOf(made)) + " list \"" +
                  aclOf(made) + "\"\n";
    }
    return report;
}

TEST(SaveAclTest, AReplacedTableKeepsItsOwnListAndANewOneGetsTheFolders) {
    TempDir dir;
    const std::string folder = dir.file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    if (!setAcl(folder, ACL_TYPE_DEFAULT,
                "user::rwx,user:" + std::to_string(Other) +
                    ":rw-,group::r-x,mask::rwx,other::---")) {
        GTEST_SKIP() << "no access control lists here: " << std::strerror(errno);
    }
    TempDir::write(dir.file("loaded.txt"), OldText);
    TableDocument document;
    document.Load(dir.file("loaded.txt"));

    const uid_t me = ::geteuid();
    EXPECT_EQ(saveAll(document, dir), "") << "as uid " << me;
    if (me != 0) {
        return;
    }
    // An ordinary user in a folder of their own.
    TempDir userDir;
    ASSERT_EQ(::chmod(userDir.path().c_str(), 0755), 0);
    const std::string userFolder = userDir.file("folder");
    ASSERT_EQ(::mkdir(userFolder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(userFolder.c_str(), Nobody, NoGroup), 0);
    ASSERT_TRUE(
        setAcl(userFolder, ACL_TYPE_DEFAULT,
               "user::rwx,user:" + std::to_string(Other) + ":rw-,group::r-x,mask::rwx,other::---"));
    EXPECT_EQ(asUser({Nobody, NoGroup}, [&] { return saveAll(document, userDir); }), "")
        << "as nobody";
}

} // namespace
} // namespace quorvel
