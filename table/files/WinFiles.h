#pragma once

#include "table/files/WinHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The table a save writes, as the save found it (SaveTarget.h).
struct SaveTarget {
    std::string shownPath; // the path the user gave, for the messages
    std::wstring path;     // where its links led
    std::wstring folder;
    std::wstring name;
    bool exists = false;
    // When it exists: the table open for reading and shared with no writer, held until the
    // save puts the new file in its place or writes it itself; what it was once held (its
    // attributes, which file it is); whether a new file cannot be it (more hard links).
    win::Handle file;
    DWORD attributes = 0;
    std::uint64_t fileIndex = 0;
    bool inPlace = false;
};

// A save's new file beside the table (SaveTemporary.h), marked to go with the process
// until just before it takes the table's place.
struct Temporary {
    win::Handle file;
    std::wstring path; // empty while there is none
};

namespace win {

// Small file helpers of the Windows load and save code.

// ReadFile and WriteFile take a DWORD count; larger contents go in pieces of this size.
constexpr std::size_t ChunkSize = std::size_t{1} << 30;

// The path as Windows spells it, so that names outside the ANSI code page open too.
// Bytes that are not UTF-8 give no path at all: the caller reports it cannot open it.
bool toWide(const std::string& path, std::wstring& wide);
bool writeAll(HANDLE file, std::string_view content);

std::wstring folderOf(const std::wstring& path);
std::wstring nameOf(const std::wstring& path);

} // namespace win
} // namespace quorvel
