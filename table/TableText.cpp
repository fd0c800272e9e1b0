#include "table/TableText.h"

#include "table/TextEncoding.h"
#include "table/UnicodeReader.h"
#include "table/files/FileIo.h"
#include "table/files/MemoryCheck.h"
#include "table/files/TableError.h"
#include "table/rtf/RtfReader.h"

#include <cstring>
#include <memory>

namespace quorvel {

namespace {

// Exactly size bytes of file from offset on; "Failed to Load Stream" when it has fewer.
void readExactly(const FileReader& file, std::uint64_t offset, char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t got = file.readAt(offset, data, size);
        if (got == 0) {
            throw TableError::failedToLoad(); // cut since it was opened
        }
        offset += got;
        data += got;
        size -= got;
    }
}

} // namespace

TableText::TableText(const FileReader& file) : m_file(file), m_size(file.sizeWhenOpened()) {
    char head[RtfMark.size()];
    std::size_t used = 0;
    while (used < sizeof head) {
        const std::size_t got = m_file.readAt(used, head + used, sizeof head - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    const std::string_view start(head, used);
    const ReadExactly readFile = [this](std::uint64_t offset, char* data, std::size_t size) {
        readExactly(m_file, offset, data, size);
    };
    if (const TextEncoding encoding = encodingNamedBy(start); encoding != TextEncoding::Bytes) {
        // Its text is held as plain text is, however it was written.
        ensureMemoryToLoad(UnicodeReader::mostText(encoding, m_size), false);
        UnicodeReader reader(encoding, m_size, readFile);
        m_text = reader.takeText();
        m_form = TextForm(encoding, reader.takeLost());
    } else if (looksLikeRtf(start)) {
        ensureMemoryToLoad(m_size, true);
        m_text = rtfText(m_size, readFile);
    } else {
        return;
    }
    m_inMemory = true;
    m_size = m_text.size;
}

void TableText::read(std::uint64_t offset, char* data, std::size_t size) const {
    if (m_inMemory) {
        std::memcpy(data, m_text.bytes.get() + offset, size);
        return;
    }
    readExactly(m_file, offset, data, size);
}

TextBuffer TableText::takeLines() {
    if (m_inMemory) {
        m_size = 0;
        return TextBuffer::fromBlock(std::move(m_text));
    }
    ensureMemoryToLoad(m_size, false);
    return TextBuffer::fromBytes(
        static_cast<std::size_t>(m_size),
        [this](std::uint64_t offset, char* data, std::size_t size) { read(offset, data, size); });
}

} // namespace quorvel
