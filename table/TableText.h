#pragma once

#include "table/TextBuffer.h"
#include "table/TextForm.h"
#include "table/rtf/TextBlock.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace quorvel {

class FileReader;

// The text of a table file, the one place that tells plain text from Unicode text (content
// that begins with a byte-order mark) and RTF (content that begins with "{\rtf"). Plain
// text is its bytes as they lie in the file, read from any offset by several threads at once
// and never held whole; Unicode text and an RTF document are read once, a piece at a time,
// and their text, in the program's code page, is held instead.
class TableText {
public:
    // Reads the first bytes of file, which stays open for as long as this lives, and all
    // of Unicode text or an RTF document. "Failed to Load Stream" when it cannot be read,
    // was cut while it was read, is UTF-32 of no characters, or its text would take more
    // memory than the system can still give; std::bad_alloc when memory runs out all the
    // same.
    explicit TableText(const FileReader& file);
    TableText(const TableText&) = delete;
    TableText& operator=(const TableText&) = delete;

    // Whether the text is held here: Unicode text's or an RTF document's.
    bool inMemory() const { return m_inMemory; }
    // The size of the text: of the file when it was opened, or of the text held.
    std::uint64_t size() const { return m_size; }
    // Exactly size bytes from offset on, which must lie within size(). "Failed to Load
    // Stream" when the file gives fewer, having been cut meanwhile, or cannot be read.
    void read(std::uint64_t offset, char* data, std::size_t size) const;

    // The lines of the text, which hands over the text held: asked once.
    TextBuffer takeLines();
    // The form Save writes the lines back in: the file's encoding, and what of Unicode text
    // the program's code page lacks. Asked once.
    TextForm takeForm() { return std::move(m_form); }

private:
    const FileReader& m_file;
    std::uint64_t m_size = 0;
    bool m_inMemory = false;
    TextBlock m_text; // Unicode text's or an RTF document's
    TextForm m_form;
};

} // namespace quorvel
