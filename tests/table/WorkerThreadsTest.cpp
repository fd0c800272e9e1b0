#include "table/WorkerThreads.h"

#include <atomic>
#include <gtest/gtest.h>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

// A starter that gives the first `granted` threads asked for and then refuses, as the
// system does under a limit of processes; it counts what it was asked.
struct LimitedStarter {
    std::size_t granted;
    std::size_t* asked;

    std::thread operator()(std::function<void()> body) const {
        if ((*asked)++ >= granted) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
    }
};

TEST(WorkerThreads, StartsWhatTheSystemGivesAndRunsEachStartedIndexOnce) {
    constexpr std::size_t Count = 5;
    // No thread at all, some of them, and all that were asked for.
    for (const std::size_t granted : {std::size_t{0}, std::size_t{2}, Count}) {
        std::size_t asked = 0;
        std::vector<std::atomic<int>> runs(Count);
        std::size_t started = 0;
        {
            const WorkerThreads threads(
                Count, [&](std::size_t i) { ++runs[i]; }, LimitedStarter{granted, &asked});
            started = threads.started();
        }
        EXPECT_EQ(started, granted);
        // Asked no further after the first refusal.
        EXPECT_EQ(asked, granted < Count ? granted + 1 : Count);
        // Every started index ran once, by the time the threads were gone; no other did.
        for (std::size_t i = 0; i < Count; ++i) {
            EXPECT_EQ(runs[i].load(), i < granted ? 1 : 0) << granted << " granted, index " << i;
        }
    }
}

TEST(WorkerThreads, JoinWaitsForEveryThreadAndTheDefaultStarterGivesRealOnes) {
    std::atomic<int> ran = 0;
    std::vector<std::thread::id> ids(3);
    WorkerThreads threads(3, [&](std::size_t i) {
        ids[i] = std::this_thread::get_id();
        ++ran;
    });
    ASSERT_EQ(threads.started(), 3u);
    threads.join();
    EXPECT_EQ(ran.load(), 3);
    for (const std::thread::id id : ids) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
    threads.join(); // a second join has nothing left to wait for
}

} // namespace
} // namespace quorvel
