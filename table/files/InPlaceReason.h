#pragma once

namespace quorvel {

// Every reason a save writes into the table itself instead of replacing it with a new file
// beside it, in one list. Replacing is the first choice: a save killed at any moment leaves
// the old table whole. One in place keeps the old bytes until its write is through and
// puts them back when it fails, but one killed part way leaves the table half written.
//
// The first three are found before anything is written (SaveTarget); the others when the
// replace is tried, before the table is touched (ReplacingSave). The system named is the
// one where the reason arises.
enum class InPlaceReason {
    None, // a new file can be the table: it is replaced
    // Both systems: another name of the same file would keep the old text.
    SecondLink,
    // Linux: the table is mounted on its own (a bind mount, as containers mount their
    // configuration), told by its mount ID; where the system tells none, the rename's
    // EXDEV or EBUSY tells it.
    OwnMount,
    // Linux: the folder is append-only (chattr +a), which takes new files but lets none be
    // renamed or removed, so that no temporary could ever go again.
    AppendOnlyFolder,
    // The folder takes no new file: not writable for the user, immutable, a read-only
    // mount over it (Linux: EACCES, EPERM, EROFS; Windows: ERROR_ACCESS_DENIED).
    FolderTakesNoFile,
    // Linux: no temporary's name fits in the folder beside a table of that long a name.
    NameTooLong,
    // A new file cannot be given what the table has: its owner or group, a flag or an
    // extended attribute (Linux), its owner (Windows): an ordinary user saving another
    // user's writable file.
    IdentityNotKept,
    // Linux: the rename over the table is refused, as a sticky folder refuses it for
    // another user's file (EPERM, EACCES).
    RenameRefused,
    // Windows: ReplaceFileW refused and left both files as they were: a reader that does
    // not share deleting (as fopen and Python's open open a file), a folder where the user
    // may create files but not delete them, a security descriptor that cannot be merged.
    ReplaceRefused,
};

} // namespace quorvel
