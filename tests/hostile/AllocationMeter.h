#pragma once

#include <cstddef>

namespace quorvel::test {

// How many bytes operator new held at most, beyond what it held when the meter was made.
// The test program counts every allocation through its own operator new (in the .cpp)
// to tell a buffer that grows with its input from one that grows without bound.
class AllocationMeter {
public:
    AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    std::size_t peakBytes() const;

private:
    std::size_t m_start;
};

} // namespace quorvel::test
