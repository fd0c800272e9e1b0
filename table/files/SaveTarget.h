#pragma once

#include "table/files/InPlaceReason.h"

#include <memory>
#include <string>

namespace quorvel {

// The table a save writes, as the save found it: the file that the path names for this
// user, as the system follows it (its links included, with every refusal the system
// makes), and the folder and name where a new file can take its place. An existing table
// is held against writers from then until the save ends, and measured only once it is.
class SaveTarget {
public:
    // "Cannot create file %s" when the user may not write it (a read-only one included),
    // the system would refuse the user's own creating open of it, it is no regular file,
    // or a writer keeps it.
    explicit SaveTarget(const std::string& path);
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    ~SaveTarget();

    // The path the user gave, for the messages.
    const std::string& shownPath() const { return m_shownPath; }
    bool exists() const { return m_exists; }
    // Why a new file cannot be this table, as far as it shows before anything is written;
    // InPlaceReason::None where nothing speaks against replacing it.
    InPlaceReason inPlaceReason() const { return m_inPlace; }

    // The system's part: each system's files header (PosixFiles.h, WinFiles.h) defines it.
    struct Native;
    Native& native() { return *m_native; }
    const Native& native() const { return *m_native; }

private:
    std::string m_shownPath;
    bool m_exists = false;
    InPlaceReason m_inPlace = InPlaceReason::None;
    std::unique_ptr<Native> m_native;
};

} // namespace quorvel
