#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace quorvel {

// Threads that share a piece of work with the calling thread. As many as asked for are
// started, or fewer where the system gives no more (a limit of processes, a container):
// the work must then get done by those that run, the calling thread among them, only
// more slowly. Joined when the object goes.
class WorkerThreads {
public:
    // Starts a thread running the function it is given; throws std::system_error as
    // std::thread does when the system has none to give.
    using Starter = std::function<std::thread(std::function<void()>)>;

    // Starts up to count threads, the i-th running body(i), and asks for none after the
    // first refusal. An empty starter starts plain std::threads.
    WorkerThreads(std::size_t count, const std::function<void(std::size_t)>& body,
                  Starter start = {});
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { join(); }

    // How many were started: body(i) runs for each i below this, and for no other.
    std::size_t started() const { return m_threads.size(); }
    // Waits for all of them to end.
    void join();

private:
    std::vector<std::thread> m_threads;
};

} // namespace quorvel
