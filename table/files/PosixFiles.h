#pragma once

#include "table/files/UniqueFd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel {

// The table a save writes, as the save found it (SaveTarget.h).
struct SaveTarget {
    std::string shownPath; // the path the user gave, for the messages
    UniqueFd dir;          // the folder that holds it, opened as the system followed the path
    std::string name;      // its name there, a file and no link
    bool exists = false;
    // When it exists: the table open under the shared lock (LOCK_SH), which waits for a
    // writer that holds the lock; as it was once the lock was taken; whether a new file
    // cannot be it (more hard links, mounted on its own).
    UniqueFd file;
    struct stat old {};
    bool inPlace = false;
};

// A save's new file beside the table (SaveTemporary.h): unnamed until just before it takes
// the table's place, where the file system can.
struct Temporary {
    UniqueFd file;
    std::string name; // empty while it has none
    bool unnamed = false;
};

namespace posix {

// Small file helpers shared by the POSIX load and save code.

// The whole of data at offset, through interruptions and short writes; false with errno
// set when the system refuses.
bool writeAllAt(int fd, std::string_view data, std::uint64_t offset);

enum class Lock { Taken, NotOffered, Held };
// Takes flock's lock (LOCK_SH or LOCK_EX) on fd, waiting a little while another process
// holds one that conflicts, never for long: Held when it still does. NotOffered where the
// file system has no such locks; the caller goes on without.
Lock lockFor(int fd, int operation);

} // namespace posix
} // namespace quorvel
