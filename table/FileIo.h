#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The file access that differs between operating systems. Paths are bytes as the user
// gave them (UTF-8 on Windows). Failures throw TableError with the user's message.

// The whole content of a regular file. Anything else (a directory, a FIFO, a device)
// is refused before a byte is read: "Cannot open file %s". Running out of memory or a
// read error: "Failed to Load Stream".
std::string readRegularFile(const std::string& path);

// Puts content in place of the file at path without ever leaving it half written: a
// new file beside it is written, flushed to disk and renamed over it. On failure the
// old file is untouched and the new one removed. An existing file keeps its permission
// bits; a symbolic link keeps pointing where it did, its target being replaced.
// "Cannot create file %s" when the new file cannot be made, "Failed to Save Stream"
// when writing, flushing or the rename fails.
void replaceFileWith(const std::string& path, std::string_view content);

} // namespace quorvel
