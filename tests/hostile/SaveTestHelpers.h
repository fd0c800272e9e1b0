#pragma once

#include "table/TableDocument.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestText.h"

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/types.h>

// What the tests of the ways a save takes share.
namespace quorvel::test::saves {

// Ordinary users with no rights on the test's files, as the system's calls take them:
// nobody, and one more.
inline constexpr uid_t Nobody = test::Nobody.uid;
inline constexpr gid_t NoGroup = test::Nobody.gid;
inline constexpr uid_t Other = test::Other.uid;
inline constexpr gid_t OtherGroup = test::Other.gid;

// A table in lone LFs, so that a save that got through shows: it writes CR LF, NewText.
inline const std::string OldText = "Name\tA\nfirst\t0\n";
inline const std::string NewText = "Name\tA\r\nfirst\t0\r\n";

// The message of a save of document to path, or "" when it went through.
inline std::string saveMessage(TableDocument& document, const std::string& path) {
    return errorOf([&] { document.Save(path); });
}

// How many entries folder holds: a save leaves nothing beside the files it was given.
inline std::size_t entryCount(const std::string& folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

} // namespace quorvel::test::saves
