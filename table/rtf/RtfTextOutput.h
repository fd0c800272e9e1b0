#pragma once

#include "table/rtf/CharConverter.h"
#include "table/rtf/CodePageTable.h"
#include "table/rtf/TextBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Collects the plain text of an RTF document in the program's code page. It holds back
// what the next piece decides: the lead byte of a double-byte character, the first half
// of a surrogate pair, and the TAB of a table cell's end, which a row's end drops. The
// text goes into one block, sized beforehand for the most the document can give, so
// that it is never copied while it grows.
class RtfTextOutput {
public:
    // Room for size bytes of text before the block has to grow: a block of just that size
    // where the one there is smaller.
    void reserve(std::size_t size);
    // The bytes of text put out so far.
    std::size_t size() const { return m_out.size; }

    // Whether text in codePage (at most 0xFFFF) can be read here. The system is asked once
    // for each code page: a font table can name thousands.
    bool knows(unsigned codePage);

    // 7-bit characters as they are; the first may be the trail byte of a double-byte
    // character begun.
    void text(std::string_view run) {
        while (!run.empty() && holdsBack()) {
            text(run.front());
            run.remove_prefix(1);
        }
        put(run.data(), run.size());
    }
    void text(char c);
    // One byte of a character written in codePage: a \'hh escape or a raw 8-bit byte.
    // A byte that is no character of the code page, or that the program's code page
    // lacks, becomes "?".
    void codePageByte(unsigned char byte, unsigned codePage) {
        if (!holdsBack() && m_table != nullptr && m_table->codePage() == codePage) {
            const CodePageTable::Entry& entry = m_table->single(byte);
            if (entry.kind == CodePageTable::Kind::Character) {
                put(entry.bytes, entry.size);
                return;
            }
        }
        characterByte(byte, codePage);
    }
    // For text written straight in: the table of codePage when its bytes can be looked
    // up with nothing held back, else null; the room after the text, at least size bytes
    // of it when asked; the end of the text, and the bytes written after it.
    CodePageTable* plainTable(unsigned codePage) {
        if (holdsBack()) {
            return nullptr;
        }
        return m_table != nullptr && m_table->codePage() == codePage ? m_table
                                                                     : &tableFor(codePage);
    }
    std::size_t room(std::size_t size = 0) {
        if (m_capacity - m_out.size < size) {
            grow(size);
        }
        return m_capacity - m_out.size;
    }
    char* end() { return m_out.bytes.get() + m_out.size; }
    void wrote(std::size_t size) { m_out.size += size; }

    // A \uN character. True when it was taken, and its fallback is to be skipped; false
    // when the program's code page lacks it, so that the fallback stands for it.
    bool unicode(char32_t c);
    // A symbol's character, not a surrogate; nearest as CharConverter::appendNearest. False
    // when the program's code page lacks it.
    bool symbol(char32_t c, bool nearest);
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
    // A table cell's end is a TAB, unless the row ends right after it.
    void cellEnd();
    // The end of a cell past those of the row's definition: a TAB only where its cell held
    // something, so that an empty one leaves the row to end with the last real cell.
    void extraCellEnd() {
        if (!m_cellTab) {
            cellEnd();
        }
    }
    void rowEnd();

    // The text so far, with whatever was held back settled.
    TextBlock take();

private:
    bool holdsBack() const { return m_pendingSize > 0 || m_highSurrogate != 0 || m_cellTab; }
    // A byte of a character that the table alone does not give.
    void characterByte(unsigned char byte, unsigned codePage);
    // A character of more than two bytes, read by the converter.
    void longerCharacter(unsigned char byte, unsigned codePage);
    CodePageTable& tableFor(unsigned codePage);
    // Puts out c in the program's code page, or nearest as CharConverter::appendNearest;
    // false when it lacks it.
    bool appendUnicode(char32_t c, bool nearest = false);
    // Puts out what is held back: "?" for an unfinished character, the cell's TAB.
    void settle();

    void put(char c) {
        if (m_out.size == m_capacity) {
            grow(1);
        }
        m_out.bytes[m_out.size++] = c;
    }
    void put(const char* bytes, std::size_t size) {
        if (m_capacity - m_out.size < size) {
            grow(size);
        }
        if (size > 0) {
            std::memcpy(m_out.bytes.get() + m_out.size, bytes, size);
            m_out.size += size;
        }
    }
    // Room for at least more bytes after those written: twice the block at least, so that
    // text put out a little at a time is copied few times.
    void grow(std::size_t more);
    // A block of capacity bytes, which holds the text written.
    void reallocate(std::size_t capacity);

    CharConverter m_converter;
    std::vector<std::uint8_t> m_known; // for each code page: not asked, known, unknown
    // The tables of the code pages met so far; a document names a few, and no more can
    // be met than the system knows.
    std::vector<std::unique_ptr<CodePageTable>> m_tables;
    CodePageTable* m_table = nullptr; // the one used last
    TextBlock m_out;
    std::size_t m_capacity = 0;
    std::string m_converted; // what the converter gives, before it is put out
    char m_pending[4] = {};
    std::size_t m_pendingSize = 0;
    // The table's entry of the pending bytes; null where the converter reads them.
    const CodePageTable::Entry* m_pendingEntry = nullptr;
    unsigned m_pendingCodePage = 0;
    char32_t m_highSurrogate = 0;
    bool m_cellTab = false;
};

} // namespace quorvel
