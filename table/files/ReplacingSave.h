#pragma once

#include "table/files/FileIo.h"
#include "table/files/InPlaceReason.h"

namespace quorvel {

class SaveTarget;

// The usual way of a save: the content goes into a new file beside the table
// (SaveTemporary.h), which is flushed to disk and only then put in the table's place in
// one step. The new file takes what makes the table the same to everyone (Linux: owner,
// group, permission bits, flags, extended attributes; Windows: the attributes, the owner,
// and through ReplaceFileW the security descriptor), so that a save that fails or is
// killed at any moment leaves the old table whole.
class ReplacingSave {
public:
    // The save lets go of the target's hold on the table where the system needs it to.
    explicit ReplacingSave(SaveTarget& target) : m_target(target) {}

    // InPlaceReason::None when the table was replaced, saved then holding the stamp of the
    // new file. Otherwise why the new file could not keep the table's identity or could not
    // be put in its place; nothing on disk was then changed. Other failures throw
    // TableError.
    InPlaceReason run(const SaveContent& content, FileStamp& saved);

private:
    SaveTarget& m_target;
};

} // namespace quorvel
