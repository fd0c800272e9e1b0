#pragma once

#include "table/files/TableError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The file access that differs between operating systems. Paths are bytes as the user
// gave them (UTF-8 on Windows). Failures throw TableError with the user's message.

// What tells one state of a file from another: which file it is, its size and its
// modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // in the system's own unit
    bool operator==(const FileStamp&) const = default;
    bool sameFileAs(const FileStamp& other) const {
        return device == other.device && file == other.file;
    }
};

// The stamp of the file that path names now, its links followed; std::nullopt where there
// is none or it cannot be asked.
std::optional<FileStamp> stampOfFile(const std::string& path);

// A regular file open for reading, a block at a time; closed with the object. Whatever
// reads a table opens it through this, so that the same files are refused everywhere.
class FileReader {
public:
    // Anything but a regular file (a directory, a FIFO, a device) is refused before a byte
    // is read: "Cannot open file %s".
    explicit FileReader(const std::string& path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // The size when the file was opened; it may change while it is read.
    std::uint64_t sizeWhenOpened() const { return m_size; }
    // The file as it was when it was opened.
    const FileStamp& stampWhenOpened() const { return m_opened; }
    // "Failed to Load Stream" when the file is no longer what was opened: another size or
    // modification time, or the path now names another file. Asked once the last byte
    // has been read, so that a table cut or grown meanwhile is never taken as whole.
    void ensureUnchanged() const;
    // The same question without the error, for a caller that tries once more.
    bool unchanged() const;
    // Up to size bytes from offset on; 0 only at or past the end of the file. Threads may
    // read apart at once, as Load's readers and the batch command's workers do. A read
    // error: "Failed to Load Stream".
    std::size_t readAt(std::uint64_t offset, char* data, std::size_t size) const;

private:
    // The open file as the system holds it: each system's FileIo file defines it.
    struct Native;
    std::unique_ptr<Native> m_native;
    std::uint64_t m_size = 0;
    FileStamp m_opened;
};

// Opens the file at path as FileReader does and reads it through read(FileReader&). A file
// that changed while it was read (another size, modification time or file) is read once
// more, since another program's save that just ended leaves it whole; one that changes
// again: "Failed to Load Stream". The window's Load reads through this.
template <class Read> auto readUnchanged(const std::string& path, Read read) {
    for (int attempt = 0;; ++attempt) {
        FileReader file(path);
        auto content = read(file);
        if (file.unchanged()) {
            return content;
        }
        if (attempt == 1) {
            throw TableError::failedToLoad();
        }
    }
}

// Takes the bytes of a save, a piece at a time; throws TableError when they cannot be
// written.
using ByteSink = std::function<void(std::string_view)>;
// Produces the bytes of a save into the sink it is given, so that the whole content never
// has to be built first. It may be asked more than once, and gives the same bytes each time.
using SaveContent = std::function<void(const ByteSink&)>;

// Puts content in place of the file at path, and on failure leaves it byte for byte as it
// was. Where it can, a new file beside it is written, flushed to disk and put in its place,
// taking the old file's owner, group, permissions and attributes; where a new file could
// not be the same file (InPlaceReason.h lists when), the content is written into the file
// itself, its bytes kept until the write is through. A save killed part way leaves no file
// beside the table. A symbolic link keeps pointing where it did, its target being saved.
// "Cannot create file %s" when the user may not write the file (a read-only one included)
// or it cannot be made; "Failed to Save Stream" when writing, flushing or the replace fails
// (and where a failed save in place could not put the old bytes back, where they are
// kept). Gives the stamp of the file as saved.
FileStamp replaceFileWith(const std::string& path, const SaveContent& content);

} // namespace quorvel
