#pragma once

#include <cstddef>

namespace quorvel::test {

// While it lives, every allocation of more than the cap fails as when memory has run out,
// and the largest one asked for is noted, whether it was given or not: a test that makes
// the code under test ask for a huge buffer stops it before the buffer fills the machine's
// memory, and can tell that it asked. Works through the test program's own operator new
// (AllocationMeter.cpp).
class AllocationCap {
public:
    explicit AllocationCap(std::size_t cap);
    AllocationCap(const AllocationCap&) = delete;
    AllocationCap& operator=(const AllocationCap&) = delete;
    ~AllocationCap();

    std::size_t largestRequest() const;

    // Asked by operator new for each allocation: true for one that is refused.
    static bool refuses(std::size_t size);
};

} // namespace quorvel::test
