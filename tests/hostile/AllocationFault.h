#pragma once

#include <cstddef>

namespace quorvel::test {

// While it lives, the allocation of the given number (0 the first one after it was made)
// fails as when memory has run out, and every one after it succeeds again. Works through
// the test program's own operator new (AllocationMeter.cpp).
class AllocationFault {
public:
    explicit AllocationFault(std::size_t failing);
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;
    ~AllocationFault();

    // Whether the allocation failed that was to.
    bool struck() const;

    // Asked by operator new for each allocation: true for the one that fails.
    static bool failsNow();
};

} // namespace quorvel::test
