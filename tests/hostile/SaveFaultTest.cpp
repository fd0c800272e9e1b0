// Saves made to fail in ways that also hold for root, who passes every permission bit:
// each leaves everything on disk byte for byte as it was, no temporary file behind,
// and says why. (A missing folder, a folder as the target and a disk filling up part way
// are tried at the file level in tests/table.)

#include "ImmutableFlag.h"
#include "TempDir.h"
#include "table/TableDocument.h"
#include "table/TableError.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using test::ImmutableFlag;
using test::TempDir;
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
    // The file or folder, relative to dir, that is made immutable; "" for none.
    const char* immutable = "";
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
        // Nothing can be made in the folder, so the new file cannot be created.
        {"a folder that cannot be written",
         [](const TempDir& dir) {
             fs::create_directory(dir.file("locked"));
             TempDir::write(dir.file("locked/LvlTypes.txt"), "locked\r\n");
             return dir.file("locked/LvlTypes.txt");
         },
         "Cannot create file %s", "locked"},
        // The new file is written in full beside it and only the last step fails: it may
        // not replace the old one.
        {"a target that cannot be replaced",
         [](const TempDir& dir) { return dir.file("LvlTypes.txt"); }, "Failed to Save Stream",
         "LvlTypes.txt"},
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
            flag = std::make_unique<ImmutableFlag>(dir.file(fault.immutable));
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

} // namespace
} // namespace quorvel
