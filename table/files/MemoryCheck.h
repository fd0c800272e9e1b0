#pragma once

#include <cstdint>
#include <optional>

namespace quorvel {

// The memory the system can still give without taking it from what already runs: on
// Linux MemAvailable of /proc/meminfo, or less where the process's memory cgroup (a
// container's, a systemd scope's) or one above it has a limit, which ends the process at
// once when it is passed; on Windows the least of the physical memory, the commit charge
// and the process's address space that GlobalMemoryStatusEx reports available.
// std::nullopt where the system does not say.
std::optional<std::uint64_t> availableMemory();

// Whether bytes more of memory can be had, as far as the system says.
bool canHoldInMemory(std::uint64_t bytes);

// "Failed to Load Stream" when holding the text of a table file of size bytes, plain or
// an RTF document, would take more memory than the system can still give. Asked before
// anything is allocated for it: Linux hands out a buffer larger than it can fill and ends
// the program once it is filled, and Windows pages the whole machine to a halt first.
void ensureMemoryToLoad(std::uint64_t size, bool rtf);

} // namespace quorvel
