#pragma once

#include <cstddef>

namespace quorvel {

// Linux: keeps the address space that quorvel-mask's workers take to what they use, so
// that under a limit of it (ulimit -v) as many workers run as fit. By default each thread
// has an 8 MB stack, and the C library gives each thread that allocates an arena of its
// own, 64 MB of address space (twice that while it makes one): fifteen workers took a
// gigabyte, though each uses a few hundred kilobytes. Called once as the program starts,
// before any thread; it holds for the threads started after it.
void keepWorkerMemorySmall();

// The stack each thread then has: a worker's deepest calls (the scan, the printer, a read,
// an error thrown) take a few kilobytes.
inline constexpr std::size_t WorkerStackSize = std::size_t{1} << 20;

} // namespace quorvel
