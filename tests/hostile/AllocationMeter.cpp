#include "tests/hostile/AllocationMeter.h"

#include "tests/hostile/AllocationCap.h"
#include "tests/hostile/AllocationFault.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

// Each block carries its size in front, so that delete knows what it gives back.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);

void* allocate(std::size_t size) noexcept {
    if (quorvel::test::AllocationFault::failsNow() || quorvel::test::AllocationCap::refuses(size)) {
        return nullptr;
    }
    void* block = std::malloc(size + HeaderSize);
    if (!block) {
        return nullptr;
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t live = g_live.fetch_add(size) + size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + HeaderSize;
}

void release(void* pointer) noexcept {
    if (!pointer) {
        return;
    }
    void* block = static_cast<char*>(pointer) - HeaderSize;
    g_live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* allocateOrThrow(std::size_t size) {
    void* pointer = allocate(size);
    if (!pointer) {
        throw std::bad_alloc();
    }
    return pointer;
}

} // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}

namespace quorvel::test {

AllocationMeter::AllocationMeter() : m_start(g_live.load()) {
    g_peak.store(m_start);
}

std::size_t AllocationMeter::peakBytes() const {
    return g_peak.load() - m_start;
}

} // namespace quorvel::test
