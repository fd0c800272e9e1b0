// A save killed at any moment (kill -9, a crash): the table is its old bytes or its new
// ones, never a mix, and nothing stays beside it that the next save does not remove.

#include "table/TableDocument.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextDifference.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quorvel {
namespace {

using test::TempDir;

// A table of some megabytes, so that a save takes long enough to be killed part way.
std::string bigTable(const char* lineBreak) {
    std::string text;
    for (int line = 0; line < 200'000; ++line) {
        text += "Level" + std::to_string(line) + "\tx\t0\t1\t1\t0\t1\t0\t0\t1\t1\t1\t0";
        text += lineBreak;
    }
    return text;
}

// Everything in the folder but the table, as one line.
std::string besideTheTable(const TempDir& dir) {
    std::string listing = dir.listing();
    const std::string table = "LvlTypes.txt\n";
    if (const std::size_t at = listing.find(table); at != std::string::npos) {
        listing.erase(at, table.size());
    }
    return listing;
}

// Saves in a child process, killed after the given time; true when it had finished.
bool saveKilledAfter(TableDocument& document, const std::string& path,
                     std::chrono::microseconds delay) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        document.Save(path);
        ::_exit(0);
    }
    // Waits for the child in short steps, so that one that finishes early is not waited on.
    const auto killAt = std::chrono::steady_clock::now() + delay;
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        const auto left = killAt - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            break;
        }
        const auto step = std::min<std::chrono::nanoseconds>(left, std::chrono::microseconds(200));
        const timespec pause{0, static_cast<long>(step.count())};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(KilledSaveTest, ATableIsOldOrNewAfterASaveKilledAtAnyMoment) {
    TempDir dir;
    const std::string path = dir.file("LvlTypes.txt");
    const std::string oldText = bigTable("\n");
    const std::string newText = bigTable("\r\n");
    TempDir::write(path, oldText);
    TableDocument document;
    document.Load(path);

    // How long one save takes here, to spread the kills over it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(saveKilledAfter(document, path, std::chrono::seconds(60)));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(test::sameText(TempDir::read(path), newText));

    constexpr int Kills = 40;
    int killedPartWay = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        TempDir::write(path, oldText);
        const bool finished = saveKilledAfter(document, path, took * kill / Kills);
        const std::string now = TempDir::read(path);
        ASSERT_TRUE(now == oldText || now == newText) << now.size() << " bytes";
        if (!finished && now == oldText) {
            ++killedPartWay;
        }
        // Only between naming the new file and renaming it can a killed save leave one,
        // under the name that marks it as its own.
        const std::string beside = besideTheTable(dir);
        if (!beside.empty()) {
            EXPECT_TRUE(beside.starts_with(".LvlTypes.txt.quorvel-") &&
                        beside.find('\n') == beside.size() - 1)
                << beside;
            ASSERT_TRUE(saveKilledAfter(document, path, std::chrono::seconds(60)));
            EXPECT_EQ(besideTheTable(dir), "");
        }
    }
    // The kills did come part way through saves.
    EXPECT_GT(killedPartWay, 0);
}

} // namespace
} // namespace quorvel
