#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quorvel {

// Waiting for an atomic value to change, as std::atomic::wait does, but sure to wake on
// every system: the wait of some standard libraries (MinGW's) misses a notify that comes
// between its look at the value and its sleep. A short wait spins; a notify while no one
// waits costs one load. The value is stored (seq_cst) before notifyAll is called.
class ChangeWait {
public:
    // Looks at the value before sleeping: a few hundred loads, about a microsecond.
    // Most waits in the batch's pipeline (a count that the worker before is about to
    // publish) end within them, and so cost no sleep and wake-up.
    static constexpr int SpinsBeforeSleep = 256;

    // Returns the value once it is no longer old, or once stopped() holds.
    template <class Stopped>
    std::uint64_t waitWhile(const std::atomic<std::uint64_t>& value, std::uint64_t old,
                            Stopped stopped) {
        for (int spin = 0; spin < SpinsBeforeSleep; ++spin) {
            const std::uint64_t now = value.load(std::memory_order_acquire);
            if (now != old || stopped()) {
                return now;
            }
        }
        m_waiting.fetch_add(1);
        std::uint64_t now = old;
        {
            std::unique_lock lock(m_mutex);
            while ((now = value.load()) == old && !stopped()) {
                m_changed.wait(lock);
            }
        }
        m_waiting.fetch_sub(1);
        return now;
    }

    void notifyAll() {
        if (m_waiting.load() > 0) {
            // A waiter between its look at the value and its sleep holds the lock: once it
            // is free the waiter sleeps, and is woken.
            { const std::lock_guard lock(m_mutex); }
            m_changed.notify_all();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_waiting{0};
};

} // namespace quorvel
