#include "RtfTextOutput.h"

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

void RtfTextOutput::codePageByte(unsigned char byte, unsigned codePage) {
    if (m_pendingSize == 0 || codePage != m_pendingCodePage) {
        settle(); // a new character begins
    }
    m_pending[m_pendingSize++] = static_cast<char>(byte);
    m_pendingCodePage = codePage;
    for (;;) {
        using Result = CharConverter::Result;
        const std::string_view bytes(m_pending, m_pendingSize);
        m_converted.clear();
        switch (m_converter.appendFromCodePage(codePage, bytes, m_converted)) {
        case Result::Done:
            m_pendingSize = 0;
            put(m_converted);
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
            put('?');
            if (m_pendingSize == 1) {
                m_pendingSize = 0;
                return;
            }
            // What came before was an unfinished character; this byte begins anew.
            m_pending[0] = static_cast<char>(byte);
            m_pendingSize = 1;
            break;
        }
    }
}

bool RtfTextOutput::unicode(char32_t c) {
    if (c >= 0xD800 && c <= 0xDBFF) {
        settle();
        m_highSurrogate = c; // its fallback goes; the pair's second half decides
        return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && m_highSurrogate) {
        const char32_t pair = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (c - 0xDC00);
        m_highSurrogate = 0;
        return appendUnicode(pair);
    }
    settle();
    return appendUnicode(c);
}

bool RtfTextOutput::appendUnicode(char32_t c) {
    m_converted.clear();
    if (!m_converter.appendUnicode(c, m_converted)) {
        return false;
    }
    put(m_converted);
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
    put("\r\n");
}

void RtfTextOutput::paragraphEnd() {
    lineBreak();
    m_paragraphStart = m_out.size;
}

void RtfTextOutput::sectionEnd() {
    settle();
    if (m_out.size != m_paragraphStart) {
        paragraphEnd();
    }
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

void RtfTextOutput::put(std::string_view bytes) {
    if (m_capacity - m_out.size < bytes.size()) {
        grow(bytes.size());
    }
    std::memcpy(m_out.bytes.get() + m_out.size, bytes.data(), bytes.size());
    m_out.size += bytes.size();
}

void RtfTextOutput::grow(std::size_t more) {
    const std::size_t capacity = std::max({m_capacity * 2, m_out.size + more, std::size_t{4096}});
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
