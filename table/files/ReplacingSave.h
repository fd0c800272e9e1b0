#pragma once

#include "table/files/FileIo.h"

namespace quorvel {

// Each system's files header (PosixFiles.h, WinFiles.h) defines it.
struct SaveTarget;

// The usual way of a save: the content goes into a new file beside the table
// (SaveTemporary.h), which is flushed to disk and only then put in the table's place in
// one step. The new file takes what makes the table the same to everyone (Linux: owner,
// group, permission bits, extended attributes; Windows: the attributes, and through
// ReplaceFileW the security descriptor), so that a save that fails or is killed at any
// moment leaves the old table whole.
class ReplacingSave {
public:
    enum class Outcome { Saved, NeedsInPlace };

    // The save lets go of the target's hold on the table where the system needs it to.
    explicit ReplacingSave(SaveTarget& target) : m_target(target) {}

    // NeedsInPlace when the new file could not keep the table's identity or could not be
    // put in its place (a folder that takes no new file, a bind mount); nothing on disk
    // was then changed. Other failures throw TableError.
    Outcome run(const SaveContent& content);

private:
    SaveTarget& m_target;
};

} // namespace quorvel
