#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quorvel {

class SaveTarget;

// The bytes of a table as they were before a save in place writes into it, kept where they
// cost least: shared with a copy beside the table where the file system can (a reflink,
// which takes neither time nor room), else copied beside it, else into the user's
// temporary folder, and only where none of those takes them in memory, if the memory is
// there. Each copy on disk is unnamed, or marked to go, until the user needs it.
class KeptBytes {
public:
    // Keeps the bytes of the table that target holds open for writing in place, of the size
    // it has now. "Failed to Save Stream" when they can be kept nowhere; the table is then
    // as it was.
    explicit KeptBytes(SaveTarget& target);
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;
    ~KeptBytes();

    // Whether the table now shares its blocks on disk with the copy, so that overwriting
    // them takes room anew.
    bool sharesBlocks() const;
    // For a write that failed: puts the bytes and the times back and throws "Failed to Save
    // Stream". Where a step of that fails, the table is left as the write left it, its
    // modification time too, the kept bytes get a name the user can find, and the message
    // says that and where.
    [[noreturn]] void failSave();

    // The system's part: each system's KeptBytes file defines it.
    struct Native;

private:
    // The piece a copy goes through: taken when the bytes are kept, so that putting them back
    // never needs memory.
    static constexpr std::size_t CopyPiece = std::size_t{1} << 20;

    // Puts the bytes back, the times too; false when a step of it failed.
    bool putBack();
    // Names the kept bytes where the user finds them: beside the table, else in the user's
    // temporary folder. The path, or "" where they could be kept nowhere.
    std::string keepForUser();

    SaveTarget& m_target;
    std::unique_ptr<Native> m_native;
};

} // namespace quorvel
