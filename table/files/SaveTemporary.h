#pragma once

namespace quorvel {

class SaveTarget;
// Each system's files header (PosixFiles.h, WinFiles.h) defines it.
struct Temporary;

// The new file a save writes beside the table, under a temporary name (TemporaryName.h).
// A running save holds it (Linux: an exclusive flock; Windows: a handle that shares
// nothing), so that a later save removes only those whose save was killed.

// Makes it, for this process alone: unnamed where the file system can (Linux), else
// named and held, or marked to go with the process (Windows). false, with the system's
// error left for the caller, when the folder takes no new file.
bool makeTemporary(const SaveTarget& target, Temporary& temporary);
// Readies the written file for taking the table's place: gives an unnamed one its
// temporary name, and lets a marked one outlive the process. false when it cannot.
bool nameTemporary(const SaveTarget& target, Temporary& temporary);
// Removes the table's temporaries in its folder that no running save holds.
void removeStaleTemporaries(const SaveTarget& target);

} // namespace quorvel
