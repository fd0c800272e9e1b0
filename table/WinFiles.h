#pragma once

#include "FileIo.h"
#include "WinHandle.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::win {

// Small file helpers of the Windows load and save code.

// ReadFile and WriteFile take a DWORD count; larger contents go in pieces of this size.
constexpr std::size_t ChunkSize = std::size_t{1} << 30;

// The path as Windows spells it, so that names outside the ANSI code page open too.
// Bytes that are not UTF-8 give no path at all: the caller reports it cannot open it.
bool toWide(const std::string& path, std::wstring& wide);
bool writeAll(HANDLE file, std::string_view content);

std::wstring folderOf(const std::wstring& path);
std::wstring nameOf(const std::wstring& path);

// A save's temporary file beside the table, ".NAME.quorvel-PID-N.tmp", made for this
// process alone and marked for deletion, so that the system removes it when the process
// ends before the save did. keepTemporary() clears that mark, just before the replace.
Handle createTemporary(const std::wstring& folder, const std::wstring& name,
                       std::wstring& tempPath);
bool keepTemporary(HANDLE file);
// Removes the temporaries of name in the folder whose process has ended and that nobody
// holds open: left by a save killed in the instant between keepTemporary and the replace.
void removeStaleTemporaries(const std::wstring& folder, const std::wstring& name);

// Writes content into the file itself, for a file that a new one could not stand for (more
// hard links, a folder that takes no new file). Its bytes are kept in memory first and put
// back on any failure: "Failed to Save Stream"; "Cannot create file %s" when it cannot be
// opened for it.
void writeInPlace(const std::wstring& target, const std::string& shownPath,
                  const SaveContent& content);

} // namespace quorvel::win
