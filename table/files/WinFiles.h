#pragma once

#include "table/files/FileIo.h"
#include "table/files/SaveTarget.h"
#include "table/files/WinHandle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The table a save writes, as the system holds it (SaveTarget.h).
struct SaveTarget::Native {
    std::wstring path; // where its links led
    std::wstring folder;
    std::wstring name;
    // When it exists: the table open for reading and shared with no writer, held until the
    // save puts the new file in its place or writes it itself; what it was once held (its
    // attributes, which file it is).
    win::Handle file;
    DWORD attributes = 0;
    std::uint64_t fileIndex = 0;
    // While a save in place writes it: the table open for writing, and its size and times
    // from before.
    win::Handle written;
    std::uint64_t size = 0;
    FILETIME created{};
    FILETIME accessed{};
    FILETIME modified{};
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
// The longest name NTFS, exFAT and FAT's long names take, which a long table's
// temporaries and the names of its kept bytes are cut to fit.
constexpr std::size_t NameLimit = 255;

// The path as Windows spells it, so that names outside the ANSI code page open too.
// Bytes that are not UTF-8 give no path at all: the caller reports it cannot open it.
bool toWide(const std::string& path, std::wstring& wide);
std::string toUtf8(const std::wstring& wide);
// A path as the user reads it, in UTF-8: without the prefix of the system's final names.
std::string shownPath(const std::wstring& path);
bool writeAll(HANDLE file, std::string_view content);
// Up to size bytes at offset, whatever the handle's own position; 0 at the end.
bool readAt(HANDLE file, std::uint64_t offset, char* data, std::size_t size, DWORD& got);
// The whole of data at offset.
bool writeAllAt(HANDLE file, std::string_view data, std::uint64_t offset);

std::wstring folderOf(const std::wstring& path);
std::wstring nameOf(const std::wstring& path);

// Whether name is one that Windows keeps for a device, with or without an extension: CON,
// PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9 (the superscript ¹ ² ³ too), CONIN$ and
// CONOUT$, in any case, with blanks before the extension.
bool isReservedName(std::wstring_view name);

bool stampOf(HANDLE file, FileStamp& stamp);
// The stamp of the file or folder at path now, opened without keeping anyone from it;
// nothing where it cannot be asked.
std::optional<FileStamp> stampAt(const std::wstring& path);
// Marks an open file (opened with DELETE access) to go when its last handle closes, or
// takes the mark off again.
bool markForDeletion(HANDLE file, bool remove);

// A fresh name of a save's temporary beside the table (TemporaryName.h), with its folder.
std::wstring freshTemporaryPath(const std::wstring& folder, const std::wstring& table);
// The kept bytes' name of table in folder on the attempt-th try (keptName in
// TemporaryName.h), with the folder.
std::wstring keptPath(const std::wstring& folder, const std::wstring& table, int attempt);
// Moves the file at path to the first free one of those names: no later save takes it for
// a stale temporary. The new path, or "" where it could not be moved.
std::wstring moveToKeptName(const std::wstring& path, const std::wstring& folder,
                            const std::wstring& table);

// ReplaceFileW, through which every save's replace goes, so that a test can stand in for it
// with the outcomes its documentation names and Wine never gives.
using ReplaceFileFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID);
extern ReplaceFileFunction replaceFile;

} // namespace win
} // namespace quorvel
