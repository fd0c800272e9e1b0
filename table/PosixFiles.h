#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quorvel::posix {

// Small file helpers shared by the POSIX load and save code.

std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

// The whole of data at offset, through interruptions and short writes; false with errno
// set when the system refuses.
bool writeAllAt(int fd, std::string_view data, std::uint64_t offset);

enum class Lock { Taken, NotOffered, Held };
// Takes flock's lock (LOCK_SH or LOCK_EX) on fd, waiting a little while another process
// holds one that conflicts, never for long: Held when it still does. NotOffered where the
// file system has no such locks; the caller goes on without.
Lock lockFor(int fd, int operation);

} // namespace quorvel::posix
