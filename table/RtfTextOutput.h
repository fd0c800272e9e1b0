#pragma once

#include "CharConverter.h"
#include "TextBlock.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Collects the plain text of an RTF document in the program's code page. It holds back
// what the next piece decides: the lead byte of a double-byte character, the first half
// of a surrogate pair, and the TAB of a table cell's end, which a row's end drops.
class RtfTextOutput {
public:
    // Whether text in codePage can be read here.
    bool knows(unsigned codePage) { return m_converter.knows(codePage); }

    // A 7-bit character as it is, or the trail byte of a double-byte character begun.
    void text(char c);
    // One byte of a character written in codePage: a \'hh escape or a raw 8-bit byte.
    // A byte that is no character of the code page, or that the program's code page
    // lacks, becomes "?".
    void codePageByte(unsigned char byte, unsigned codePage);
    // A \uN character. True when it was taken, and its fallback is to be skipped; false
    // when the program's code page lacks it, so that the fallback stands for it.
    bool unicode(char32_t c);
    // The mark of a character that cannot be shown: "?".
    void missing();
    // Ends a double-byte character begun: its lead byte without a trail is "?", and the
    // next byte begins a character of its own.
    void endCharacter();

    void tab();
    // \line: a break within the paragraph.
    void lineBreak();
    // \par: a line break that ends the paragraph.
    void paragraphEnd();
    // \sect ends the paragraph too, unless nothing has been put in it since the last end.
    void sectionEnd();
    // A table cell's end is a TAB, unless the row ends right after it.
    void cellEnd();
    void rowEnd();

    // The text so far, with whatever was held back settled.
    TextBlock take();

private:
    // Puts out c in the program's code page; false when it lacks it.
    bool appendUnicode(char32_t c);
    // Puts out what is held back: "?" for an unfinished character, the cell's TAB.
    void settle();

    void put(char c) {
        if (m_out.size == m_capacity) {
            grow(1);
        }
        m_out.bytes[m_out.size++] = c;
    }
    void put(std::string_view bytes);
    // Room for at least more bytes after those written.
    void grow(std::size_t more);

    CharConverter m_converter;
    TextBlock m_out;
    std::size_t m_capacity = 0;
    std::string m_converted; // what the converter gives, before it is put out
    char m_pending[4] = {};
    std::size_t m_pendingSize = 0;
    unsigned m_pendingCodePage = 0;
    char32_t m_highSurrogate = 0;
    bool m_cellTab = false;
    std::size_t m_paragraphStart = 0; // where the text of the last paragraph ended
};

} // namespace quorvel
