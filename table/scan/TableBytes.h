#pragma once

#include "table/TableText.h"
#include "table/files/FileIo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

// The bytes of a table's text, to be read from any offset, by several threads at once:
// those of a plain file as they lie on disk, never held whole; the text of a file in a
// Unicode encoding or of an RTF document, held (TableText). Opened as Load opens a file, so
// that the same files are refused with the same messages.
class TableBytes {
public:
    explicit TableBytes(const std::string& path);

    // The size of the text: of the file when it was opened, or of the text held.
    std::uint64_t size() const { return m_text.size(); }
    // Exactly size bytes from offset on, which must lie within size(). "Failed to Load
    // Stream" when the file gives fewer, having been cut meanwhile, or cannot be read.
    void read(std::uint64_t offset, char* data, std::size_t size) const {
        m_text.read(offset, data, size);
    }
    // "Failed to Load Stream" when the file is no longer what was opened; asked once all
    // of it has been read, so that a table changed meanwhile is never taken as whole.
    void ensureUnchanged() const { m_file.ensureUnchanged(); }

private:
    FileReader m_file;
    TableText m_text;
};

} // namespace quorvel
