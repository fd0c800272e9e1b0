#pragma once

#include "table/files/FileIo.h"
#include "table/files/SaveTarget.h"
#include "table/files/UniqueFd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel {

// The table a save writes, as the system holds it (SaveTarget.h).
struct SaveTarget::Native {
    UniqueFd dir;     // the folder that holds it, opened as the system followed the path
    std::string name; // its name there, a file and no link
    // When it exists: the table open under the shared locks, which wait for a writer that
    // holds one; as it was once they were taken.
    UniqueFd file;
    struct stat old {};
    // The table open for writing, while a save in place writes it.
    UniqueFd written;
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
// size bytes from the start of one file to the start of the other, through buffer, which
// must not be empty: taken before, so that the copy needs no memory; false on any failure.
bool copyBytes(int from, int to, std::uint64_t size, std::string& buffer);

enum class Lock { Taken, NotOffered, Held };
// Takes both kinds of lock that writers take on fd: flock's, and a record lock on the whole
// file, which conflicts with those of lockf and fcntl (an open file description's own, so
// that closing another descriptor of the file lets go of nothing). LOCK_SH or LOCK_EX: a
// shared record lock needs fd open for reading, an exclusive one for writing. Waits a
// little while another process holds one that conflicts, never for long: Held when it
// still does. NotOffered where the file system has no such locks; the caller goes on
// without.
Lock lockFor(int fd, int operation);
// Lets go of both.
void unlock(int fd);

// The folder part of path: "." where it has no slash, "/" for a name in the root.
std::string folderOf(std::string_view path);

FileStamp stampOf(const struct stat& st);
bool sameFile(const struct stat& one, const struct stat& other);

// Names the unnamed file fd (O_TMPFILE) name in the folder dirFd; false with errno set.
bool nameUnnamed(int fd, int dirFd, const std::string& name);
// Whether this process can name an unnamed file at all: through /proc/self/fd, or by its
// descriptor alone, which only a privileged process may (without /proc, in a chroot or a
// container, an ordinary user cannot).
bool canNameUnnamed(int fd);

// The user's temporary folder: TMPDIR, else /tmp.
std::string userTemporaryFolder();

} // namespace posix
} // namespace quorvel
