// Whether the file last loaded is still as Load saw it, which the window asks before Save
// writes over it: another program's write or a new file in its place count as changed; the
// document's own saves do not, whichever path named the file, and a file that is gone has
// nothing to lose.

#include "table/TableDocument.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

TEST(ChangedSinceLoad, TellsAnotherProgramsChangeFromTheDocumentsOwnSave) {
    struct Case {
        const char* name;
        // What happens to the table at path after it was loaded from there.
        std::function<void(TableDocument& document, const TempDir& dir, const std::string& path)>
            after;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](TableDocument&, const TempDir&, const std::string&) {}, false},
        {"another program writes more lines into it",
         [](TableDocument&, const TempDir&, const std::string& path) {
             TempDir::write(path, "Name\tA\r\nfirst\t0\r\nsecond\t1\r\n");
         },
         true},
        {"a write of as many bytes, a moment later",
         [](TableDocument&, const TempDir&, const std::string& path) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
         },
         true},
        {"another file takes its name",
         [](TableDocument&, const TempDir& dir, const std::string& path) {
             TempDir::write(dir.file("other.txt"), "Name\tA\r\nfirst\t0\r\n");
             fs::rename(dir.file("other.txt"), path);
         },
         true},
        {"it is removed",
         [](TableDocument&, const TempDir&, const std::string& path) { fs::remove(path); }, false},
        {"the document saves it",
         [](TableDocument& document, const TempDir&, const std::string& path) {
             document.Save(path);
         },
         false},
        {"another program writes it, then the document saves it anyway",
         [](TableDocument& document, const TempDir&, const std::string& path) {
             TempDir::write(path, "changed\r\n");
             document.Save(path);
         },
         false},
#ifndef _WIN32
        {"the document saves it through a link",
         [](TableDocument& document, const TempDir& dir, const std::string& path) {
             fs::create_symlink(path, dir.file("link.txt"));
             document.Save(dir.file("link.txt"));
         },
         false},
#endif
        {"the document saves another file",
         [](TableDocument& document, const TempDir& dir, const std::string& path) {
             document.Save(dir.file("copy.txt"));
             TempDir::write(path, "changed\r\n");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("LvlTypes.txt");
        TempDir::write(path, "Name\tA\nfirst\t0\n");
        TableDocument document;
        EXPECT_FALSE(document.changedSinceLoad(path)) << "before any Load";
        document.Load(path);
        c.after(document, dir, path);
        EXPECT_EQ(document.changedSinceLoad(path), c.changed);
    }
}

} // namespace
} // namespace quorvel
