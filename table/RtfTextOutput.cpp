#include "RtfTextOutput.h"

#include <string_view>

namespace quorvel {

void RtfTextOutput::text(char c) {
    if (m_pendingSize > 0) {
        codePageByte(static_cast<unsigned char>(c), m_pendingCodePage);
        return;
    }
    if (m_highSurrogate || m_cellTab) {
        settle();
    }
    m_out.push_back(c);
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
        switch (m_converter.appendFromCodePage(codePage, bytes, m_out)) {
        case Result::Done:
            m_pendingSize = 0;
            return;
        case Result::Incomplete:
            if (m_pendingSize == sizeof m_pending) {
                missing();
            }
            return;
        case Result::Lacking:
            m_pendingSize = 0;
            m_out.push_back('?');
            return;
        case Result::Invalid:
            m_out.push_back('?');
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
        return m_converter.appendUnicode(pair, m_out);
    }
    settle();
    return m_converter.appendUnicode(c, m_out);
}

void RtfTextOutput::missing() {
    settle();
    m_out.push_back('?');
}

void RtfTextOutput::tab() {
    settle();
    m_out.push_back('\t');
}

void RtfTextOutput::lineBreak() {
    settle();
    m_out += "\r\n";
}

void RtfTextOutput::cellEnd() {
    settle();
    m_cellTab = true;
}

void RtfTextOutput::rowEnd() {
    m_cellTab = false;
    lineBreak();
}

std::string RtfTextOutput::take() {
    settle();
    return std::move(m_out);
}

void RtfTextOutput::settle() {
    if (m_pendingSize > 0 || m_highSurrogate) {
        m_out.push_back('?');
        m_pendingSize = 0;
        m_highSurrogate = 0;
    }
    if (m_cellTab) {
        m_out.push_back('\t');
        m_cellTab = false;
    }
}

} // namespace quorvel
