#pragma once

#include "table/files/FileIo.h"

#include <cstdint>

namespace quorvel {

class SaveTarget;

// A save that writes into the table itself, for where a new file could not be the same
// table (InPlaceReason.h). Before the first byte is overwritten it keeps the current bytes
// (KeptBytes.h) and makes sure that the disk has room for the new ones where the file
// system can tell; on any failure it puts the old bytes back, so that the table is byte for
// byte as before. Where they cannot be put back, the table is never passed off as intact:
// the old bytes get a name the message gives, and the table keeps the modification time of
// its changed bytes.
class InPlaceSave {
public:
    explicit InPlaceSave(SaveTarget& target) : m_target(target) {}

    // "Cannot create file %s" when the table cannot be opened for it, "Failed to Save
    // Stream" when anything fails after that. Gives the stamp of the table as saved.
    FileStamp run(const SaveContent& content);

private:
    SaveTarget& m_target;
};

// The number of bytes content gives, asked of it once more.
std::uint64_t sizeOf(const SaveContent& content);

} // namespace quorvel
