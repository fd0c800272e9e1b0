// In a memory cgroup with a limit (a container's, a systemd scope's), which ends a process
// that passes it, MemAvailable tells nothing of that limit: Load refuses what would pass
// it, a plain table as an RTF document, and a save in place keeps the old bytes where no
// memory is needed, or refuses before it would pass the limit. Each case in a child
// process moved into a cgroup of its own below the test's.

#include "tests/hostile/MemoryCgroup.h"

#include "table/TableDocument.h"
#include "tests/hostile/ImmutableFlag.h"
#include "tests/hostile/SaveTestHelpers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace test::saves;
using test::ImmutableFlag;
using test::MemoryCgroup;
using test::TempDir;

constexpr std::uint64_t Limit = 64 << 20;

// Runs action in a child inside a fresh cgroup of Limit bytes; "skip: why" where none can
// be made, "(child died)" when the limit ended the child.
std::string underLimit(const std::function<std::string()>& action) {
    if (QUORVEL_ASAN) {
        return "skip: AddressSanitizer's own memory passes any such limit";
    }
    const MemoryCgroup cgroup(Limit);
    if (!cgroup.made()) {
        return "skip: " + cgroup.whyNot();
    }
    return test::textFromChild(
        [&]() -> std::string { return cgroup.enter() ? action() : "skip: cannot enter it"; });
}

// A file of size bytes that takes no room on disk, beginning with head.
void sparseFile(const std::string& path, const std::string& head, std::uint64_t size) {
    TempDir::write(path, head);
    std::filesystem::resize_file(path, size);
}

TEST(MemoryCgroupTest, LoadRefusesATableLargerThanTheCgroupCanHold) {
    TempDir dir;
    const std::string plain = dir.file("plain.txt");
    const std::string rtf = dir.file("table.rtf");
    sparseFile(plain, "Name\tA\n", 2 * Limit);
    // Its text may take three times its size, and would pass the limit.
    sparseFile(rtf, "{\\rtf1 ", Limit / 2);
    const std::string answer = underLimit([&] {
        std::string messages;
        for (const std::string& path : {plain, rtf}) {
            TableDocument document;
            messages += test::errorOf([&] { document.Load(path); }) + ";";
        }
        return messages;
    });
    if (answer.starts_with("skip: ")) {
        GTEST_SKIP() << answer.substr(6);
    }
    EXPECT_EQ(answer, "Failed to Load Stream;Failed to Load Stream;");
}

// The bytes a save in place keeps go beside the table, else to the temporary folder, and
// only else to memory, which is asked first.
TEST(MemoryCgroupTest, ASaveInPlaceNeverPassesTheCgroupsLimit) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a folder that takes no file";
    }
    struct Case {
        const char* name;
        bool temporaryFolder; // whether the user's temporary folder takes the copy
        const char* message;
    };
    const Case cases[] = {
        {"the copy in the temporary folder", true, ""},
        {"no place but memory, which is too little", false, "Failed to Save Stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir.file("folder"));
        std::filesystem::create_directory(dir.file("temporary"));
        const std::string table = dir.file("folder/LvlTypes.txt");
        const std::string oldText(40 << 20, 'o');
        TempDir::write(table, oldText);
        std::filesystem::create_hard_link(table, dir.file("folder/second link.txt"));
        const ImmutableFlag locked(dir.file("folder"));
        const ImmutableFlag noTemporary(dir.file("temporary"));
        if (!locked.isSet() || !noTemporary.isSet()) {
            GTEST_SKIP() << "this file system cannot make folders immutable";
        }
        const std::string temporary = c.temporaryFolder ? dir.path() : dir.file("temporary");
        const std::string answer = underLimit([&] {
            ::setenv("TMPDIR", temporary.c_str(), 1);
            TableDocument document;
            document.Load(table);
            return saveMessage(document, table);
        });
        if (answer.starts_with("skip: ")) {
            GTEST_SKIP() << answer.substr(6);
        }
        EXPECT_EQ(answer, c.message);
        const std::string now = TempDir::read(table);
        EXPECT_TRUE(*c.message == '\0' ? now == oldText + "\r\n" : now == oldText)
            << now.size() << " bytes";
    }
}

} // namespace
} // namespace quorvel
