#pragma once

#include "table/LostCharacters.h"
#include "table/TextEncoding.h"
#include "table/rtf/CharConverter.h"
#include "table/rtf/TextBlock.h"
#include "table/rtf/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// The text of a table file in a Unicode encoding, in the program's code page, as RTF text is
// converted: a character the code page lacks becomes "?", and so does each stretch of bytes
// that is no character of UTF-8 or UTF-16 (a lone surrogate, a byte left over at the end).
// Each "?" of those is kept with the bytes it was (LostCharacters), for Save. UTF-32 that
// holds a unit of no character is taken for no UTF-32 at all and refused, since read as
// UTF-16 it would be NUL bytes throughout. The byte-order mark is none of the text.
//
// The file is read a piece at a time, never held whole; the text goes into one block, sized
// beforehand for the most the file can give.
class UnicodeReader {
public:
    // Reads the text of a file of size bytes, which read gives and which begins with the
    // byte-order mark of encoding. Throws what read throws, std::bad_alloc, and "Failed to
    // Load Stream" for UTF-32 that holds no character.
    UnicodeReader(TextEncoding encoding, std::uint64_t size, const ReadExactly& read);
    UnicodeReader(const UnicodeReader&) = delete;
    UnicodeReader& operator=(const UnicodeReader&) = delete;

    // The most text a file of size bytes in encoding can give, the line index aside.
    static std::uint64_t mostText(TextEncoding encoding, std::uint64_t size);

    TextBlock takeText() { return std::move(m_text); }
    LostCharacters takeLost() { return std::move(m_lost); }

private:
    // Reads the next piece of the file (without its mark) from the start of m_piece, and
    // returns how many of its bytes it took: all when it is the last, else up to a
    // character that goes on in the next piece.
    std::size_t readUtf16(std::size_t size, bool last);
    std::size_t readUtf8(std::size_t size, bool last);
    std::size_t readUtf32(std::size_t size, bool last);

    // A unit of UTF-16 decoded from UTF-8 or UTF-32, converted with the others in a batch.
    // One character as its one or two UTF-16 units.
    void character(char32_t c) {
        if (c >= 0x10000) {
            const utf16::Pair pair = utf16::split(c);
            unit(pair.high);
            unit(pair.low);
        } else {
            unit(static_cast<char16_t>(c));
        }
    }
    void unit(char16_t u) {
        if (m_unitCount == UnitBatch) {
            flushUnits();
        }
        m_units[m_unitCount++] = u;
    }
    void flushUnits();
    // Whole characters of UTF-16 into the text.
    void convert(std::u16string_view run);
    // A "?" in the text for bytes of the file.
    void lost(std::string_view bytes);
    // Room for size more bytes of text.
    void reserve(std::size_t size);

    static constexpr std::size_t PieceSize = std::size_t{1} << 20;
    static constexpr std::size_t UnitBatch = std::size_t{1} << 14;

    TextEncoding m_encoding;
    CharConverter m_converter;
    TextBlock m_text;
    std::size_t m_capacity = 0;
    LostCharacters m_lost;
    std::vector<CharConverter::Lacking> m_lacking;
    std::unique_ptr<char16_t[]> m_piece; // the file's bytes, as units of UTF-16
    std::unique_ptr<char16_t[]> m_units; // what UTF-8 and UTF-32 decode to
    std::size_t m_unitCount = 0;
};

} // namespace quorvel
