#include "table/rtf/RtfTextOutput.h"

#include "table/rtf/Utf16.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

void RtfTextOutput::text(char c) {
    if (m_pendingSize > 0) {
        codePageByte(static_cast<unsigned char>(c), m_pendingCodePage);
        return;
    }
    if (m_highSurrogate || m_cellTab) {
        settle();
    }
    put(c);
}

bool RtfTextOutput::knows(unsigned codePage) {
    enum : std::uint8_t { NotAsked, Known, Unknown };
    if (codePage > 0xFFFF) {
        return false;
    }
    if (m_known.empty()) {
        m_known.assign(0x10000, NotAsked);
    }
    std::uint8_t& known = m_known[codePage];
    if (known == NotAsked) {
        known = m_converter.knows(codePage) ? Known : Unknown;
    }
    return known == Known;
}

void RtfTextOutput::reserve(std::size_t size) {
    if (size > m_capacity) {
        reallocate(size);
    }
}

CodePageTable& RtfTextOutput::tableFor(unsigned codePage) {
    if (m_table == nullptr || m_table->codePage() != codePage) {
        const auto known = std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& table) {
            return table->codePage() == codePage;
        });
        if (known != m_tables.end()) {
            m_table = known->get();
        } else {
            m_table =
                m_tables.emplace_back(std::make_unique<CodePageTable>(m_converter, codePage)).get();
        }
    }
    return *m_table;
}

void RtfTextOutput::characterByte(unsigned char byte, unsigned codePage) {
    using Kind = CodePageTable::Kind;
    if (m_pendingSize == 0 || codePage != m_pendingCodePage) {
        settle(); // a new character begins
    }
    if (m_pendingSize > 0 && m_pendingEntry == nullptr) {
        longerCharacter(byte, codePage); // past the table's rows: the converter reads it
        return;
    }
    CodePageTable& table = tableFor(codePage);
    const CodePageTable::Entry* entry = &table.single(byte);
    if (m_pendingSize > 0) {
        unsigned char bytes[4];
        std::memcpy(bytes, m_pending, m_pendingSize);
        bytes[m_pendingSize] = byte;
        entry = table.follow(*m_pendingEntry, bytes, m_pendingSize);
        if (entry == nullptr) {
            m_pendingEntry = nullptr;
            longerCharacter(byte, codePage); // no room for the table's rows
            return;
        }
    }
    switch (entry->kind) {
    case Kind::Character:
        m_pendingSize = 0;
        put(entry->bytes, entry->size);
        return;
    case Kind::Lead:
    case Kind::Longer:
        m_pending[m_pendingSize++] = static_cast<char>(byte);
        m_pendingEntry = entry;
        m_pendingCodePage = codePage;
        return;
    case Kind::Lacking:
        m_pendingSize = 0;
        put('?');
        return;
    case Kind::Invalid:
        put('?');
        if (m_pendingSize > 0) {
            // What came before was an unfinished character; this byte begins anew.
            m_pendingSize = 0;
            characterByte(byte, codePage);
        }
        return;
    }
}

void RtfTextOutput::longerCharacter(unsigned char byte, unsigned codePage) {
    using Result = CharConverter::Result;
    m_pending[m_pendingSize++] = static_cast<char>(byte);
    m_pendingCodePage = codePage;
    m_converted.clear();
    switch (m_converter.appendFromCodePage(codePage, std::string_view(m_pending, m_pendingSize),
                                           m_converted)) {
    case Result::Done:
        m_pendingSize = 0;
        put(m_converted.data(), m_converted.size());
        return;
    case Result::Incomplete:
        if (m_pendingSize == sizeof m_pending) {
            missing();
        }
        return;
    case Result::Lacking:
        m_pendingSize = 0;
        put('?');
        return;
    case Result::Invalid:
        // What came before was an unfinished character; this byte begins anew.
        put('?');
        m_pendingSize = 0;
        characterByte(byte, codePage);
        return;
    }
}

bool RtfTextOutput::unicode(char32_t c) {
    if (utf16::isHigh(c)) {
        settle();
        m_highSurrogate = c; // its fallback goes; the pair's second half decides
        return true;
    }
    if (utf16::isLow(c) && m_highSurrogate) {
        const char32_t pair = utf16::join(m_highSurrogate, c);
        m_highSurrogate = 0;
        return appendUnicode(pair);
    }
    settle();
    return appendUnicode(c);
}

bool RtfTextOutput::symbol(char32_t c, bool nearest) {
    settle();
    return appendUnicode(c, nearest);
}

bool RtfTextOutput::appendUnicode(char32_t c, bool nearest) {
    m_converted.clear();
    if (!(nearest ? m_converter.appendNearest(c, m_converted)
                  : m_converter.appendUnicode(c, m_converted))) {
        return false;
    }
    put(m_converted.data(), m_converted.size());
    return true;
}

void RtfTextOutput::missing() {
    settle();
    put('?');
}

void RtfTextOutput::endCharacter() {
    if (m_pendingSize > 0) {
        m_pendingSize = 0;
        put('?');
    }
}

void RtfTextOutput::tab() {
    settle();
    put('\t');
}

void RtfTextOutput::lineBreak() {
    settle();
    put("\r\n", 2);
}

void RtfTextOutput::paragraphEnd() {
    lineBreak();
}

void RtfTextOutput::cellEnd() {
    settle();
    m_cellTab = true;
}

void RtfTextOutput::rowEnd() {
    m_cellTab = false;
    paragraphEnd();
}

TextBlock RtfTextOutput::take() {
    settle();
    TextBlock text = std::move(m_out);
    m_out = {};
    m_capacity = 0;
    return text;
}

void RtfTextOutput::grow(std::size_t more) {
    reallocate(std::max({m_capacity * 2, m_out.size + more, std::size_t{4096}}));
}

void RtfTextOutput::reallocate(std::size_t capacity) {
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_out.size > 0) {
        std::memcpy(bytes.get(), m_out.bytes.get(), m_out.size);
    }
    m_out.bytes = std::move(bytes);
    m_capacity = capacity;
}

void RtfTextOutput::settle() {
    if (m_pendingSize > 0 || m_highSurrogate) {
        put('?');
        m_pendingSize = 0;
        m_highSurrogate = 0;
    }
    if (m_cellTab) {
        put('\t');
        m_cellTab = false;
    }
}

} // namespace quorvel
