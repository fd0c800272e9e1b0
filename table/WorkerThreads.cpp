#include "table/WorkerThreads.h"

#include <system_error>

namespace quorvel {

WorkerThreads::WorkerThreads(std::size_t count, const std::function<void(std::size_t)>& body,
                             Starter start) {
    if (!start) {
        start = [](std::function<void()> run) { return std::thread(std::move(run)); };
    }
    m_threads.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) {
            try {
                m_threads.push_back(start([body, i] { body(i); }));
            } catch (const std::system_error&) {
                break; // no more threads to be had
            }
        }
    } catch (...) {
        join(); // those already running end before their work goes
        throw;
    }
}

void WorkerThreads::join() {
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

} // namespace quorvel
