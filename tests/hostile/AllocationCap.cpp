#include "tests/hostile/AllocationCap.h"

#include <atomic>
#include <limits>

namespace quorvel::test {

namespace {

constexpr std::size_t NoCap = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> g_cap{NoCap};
std::atomic<std::size_t> g_largest{0};

} // namespace

AllocationCap::AllocationCap(std::size_t cap) {
    g_largest = 0;
    g_cap = cap;
}

AllocationCap::~AllocationCap() {
    g_cap = NoCap;
}

std::size_t AllocationCap::largestRequest() const {
    return g_largest;
}

bool AllocationCap::refuses(std::size_t size) {
    const std::size_t cap = g_cap.load();
    if (cap == NoCap) {
        return false;
    }
    std::size_t largest = g_largest.load();
    while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
    }
    return size > cap;
}

} // namespace quorvel::test
