#pragma once

#include "FileIo.h"
#include "UniqueFd.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace quorvel::posix {

// A save that writes into the table itself, for where a new file could not be the same
// table (more hard links, an owner that cannot be given, a folder that takes no new file,
// a bind mount). It loses nothing on failure: the current bytes are kept first, in an
// unnamed copy beside the table where the file system has room, else in memory; on any
// failure they are put back, so that the table is byte for byte as before.
class InPlaceSave {
public:
    // old: the table as the save found it; shownPath: the path the user gave.
    InPlaceSave(int dirFd, std::string target, const struct stat& old, std::string shownPath);
    InPlaceSave(const InPlaceSave&) = delete;
    InPlaceSave& operator=(const InPlaceSave&) = delete;

    // "Cannot create file %s" when the table cannot be opened for it, "Failed to Save
    // Stream" when anything fails after that.
    void run(const SaveContent& content);

private:
    void keepCurrentBytes(int fd);
    void putBack(int fd);

    int m_dirFd;
    std::string m_target;
    struct stat m_old;
    std::string m_shownPath;
    std::uint64_t m_size = 0;
    UniqueFd m_copy;      // the kept bytes, where they went to disk
    std::string m_bytes;  // the kept bytes, where they stayed in memory
    std::string m_buffer; // for copying them
};

} // namespace quorvel::posix
