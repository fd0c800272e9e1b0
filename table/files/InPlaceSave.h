#pragma once

#include "table/files/FileIo.h"

namespace quorvel {

// Each system's files header (PosixFiles.h, WinFiles.h) defines it.
struct SaveTarget;

// A save that writes into the table itself, for where a new file could not be the same
// table (more hard links, an owner that cannot be given, a folder that takes no new file,
// a bind mount). It loses nothing on failure: the current bytes are kept first (Linux: in
// an unnamed copy beside the table where the file system has room, else in memory;
// Windows: in memory); on any failure they are put back, so that the table is byte for
// byte as before.
class InPlaceSave {
public:
    explicit InPlaceSave(SaveTarget& target) : m_target(target) {}

    // "Cannot create file %s" when the table cannot be opened for it, "Failed to Save
    // Stream" when anything fails after that.
    void run(const SaveContent& content);

private:
    SaveTarget& m_target;
};

} // namespace quorvel
