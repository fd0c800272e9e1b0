#include "tests/hostile/AllocationFault.h"

#include <atomic>

namespace quorvel::test {

namespace {

// Allocations still to go before the failing one; negative while no fault is armed.
std::atomic<long long> g_countdown{-1};
std::atomic<bool> g_struck{false};

} // namespace

AllocationFault::AllocationFault(std::size_t failing) {
    g_struck = false;
    g_countdown = static_cast<long long>(failing);
}

AllocationFault::~AllocationFault() {
    g_countdown = -1;
}

bool AllocationFault::struck() const {
    return g_struck;
}

bool AllocationFault::failsNow() {
    long long left = g_countdown.load();
    while (left >= 0) {
        if (g_countdown.compare_exchange_weak(left, left - 1)) {
            if (left == 0) {
                g_struck = true;
                return true;
            }
            return false;
        }
    }
    return false;
}

} // namespace quorvel::test
