#include "table/UnicodeWriter.h"

#include "table/LineSplitter.h"
#include "table/rtf/Utf16.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

UnicodeWriter::UnicodeWriter(TextEncoding encoding, const LostCharacters& lost,
                             const std::function<void(std::string_view)>& write)
    : m_encoding(encoding), m_lost(lost), m_write(write),
      m_block(std::make_unique_for_overwrite<char[]>(BlockSize)) {}

void UnicodeWriter::write(std::string_view text) {
    bytes(byteOrderMark(m_encoding));
    LostCharacters::Cursor lost(m_lost);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = LineSplitter::findBreak(text, at);
        // A lost character is a "?" within a line, never its break.
        bool halfUnit = false;
        while (lost.offset() < end) {
            const auto offset = static_cast<std::size_t>(lost.offset());
            characters(text.substr(at, offset - at));
            const std::string_view was = lost.take();
            bytes(was);
            halfUnit = was.size() < unitSize(m_encoding) && offset + 1 == end;
            at = offset + 1;
        }
        characters(text.substr(at, end - at));
        // Half a unit is what a file of UTF-16 ended with: a break after it would put every
        // unit after it out of step, so the file ends with it again.
        if (!halfUnit) {
            units(u"\r\n");
        }
        at = end == text.size() ? end : LineSplitter::afterBreak(text, end);
    }
    flush();
}

void UnicodeWriter::characters(std::string_view run) {
    constexpr std::size_t Stretch = std::size_t{1} << 14;
    while (!run.empty()) {
        m_units.clear();
        const std::size_t used = m_converter.toUtf16(run.substr(0, Stretch), m_units);
        if (used == 0) {
            // A character cut at the end of its line, which no text the reader gives holds.
            units(u"?");
            return;
        }
        units(m_units);
        run.remove_prefix(used);
    }
}

void UnicodeWriter::units(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (utf16::isHigh(c) && i + 1 < units.size()) {
            c = utf16::join(c, units[++i]);
        }
        if (BlockSize - m_used < 4) {
            flush();
        }
        m_used += encodeCharacter(c, m_encoding, m_block.get() + m_used);
    }
}

void UnicodeWriter::bytes(std::string_view bytes) {
    if (BlockSize - m_used < bytes.size()) {
        flush();
    }
    if (!bytes.empty()) {
        std::memcpy(m_block.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }
}

void UnicodeWriter::flush() {
    if (m_used > 0) {
        m_write(std::string_view(m_block.get(), m_used));
        m_used = 0;
    }
}

} // namespace quorvel
