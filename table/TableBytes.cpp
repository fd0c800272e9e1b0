#include "TableBytes.h"

#include "MemoryCheck.h"
#include "RtfReader.h"
#include "TableError.h"
#include "TableText.h"

#include <cstring>
#include <new>

namespace quorvel {

namespace {

// "{\rtf": the bytes that decide whether the content is RTF.
constexpr std::size_t RtfMarkLength = 5;

} // namespace

TableBytes::TableBytes(const std::string& path) : m_file(path), m_size(m_file.sizeWhenOpened()) {
    char head[RtfMarkLength];
    std::size_t used = 0;
    while (used < RtfMarkLength) {
        const std::size_t got = m_file.readAt(used, head + used, RtfMarkLength - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    if (!looksLikeRtf(std::string_view(head, used))) {
        return;
    }
    try {
        ensureMemoryToLoad(m_file);
        std::string content(static_cast<std::size_t>(m_size), '\0');
        read(0, content.data(), content.size());
        m_file.ensureUnchanged();
        m_text = tableText(std::move(content));
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
    m_inMemory = true;
    m_size = m_text.size();
}

void TableBytes::read(std::uint64_t offset, char* data, std::size_t size) const {
    if (m_inMemory) {
        std::memcpy(data, m_text.data() + offset, size);
        return;
    }
    while (size > 0) {
        const std::size_t got = m_file.readAt(offset, data, size);
        if (got == 0) {
            throw TableError::failedToLoad(); // cut since it was opened
        }
        offset += got;
        data += got;
        size -= got;
    }
}

} // namespace quorvel
