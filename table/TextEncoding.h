#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel {

// How the text of a table file is written: 8-bit bytes in the program's code page, taken as
// they are, or Unicode that a byte-order mark at its start names, as Windows programs write
// it (Excel's "Unicode Text" and PowerShell's output are UTF-16 LE, Notepad offers UTF-16
// and UTF-8 with a mark).
enum class TextEncoding : std::uint8_t {
    Bytes,
    Utf8,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be,
};

// The encoding whose byte-order mark a file begins with, given its first bytes (four, or
// all of a shorter file); Bytes when it begins with none. A UTF-32 LE mark begins with the
// UTF-16 LE one and is told first.
TextEncoding encodingNamedBy(std::string_view head);

// The byte-order mark that a file of the encoding begins with; empty for Bytes.
std::string_view byteOrderMark(TextEncoding encoding);

// The bytes of one code unit: 1 for Bytes and UTF-8, 2 for UTF-16, 4 for UTF-32.
std::size_t unitSize(TextEncoding encoding);

// Writes the bytes of character c in the encoding, a Unicode one, to out, which has room for
// four, and returns how many: a code point below 0x10000 is one unit of UTF-16 (a lone
// surrogate too), one above is a pair.
std::size_t encodeCharacter(char32_t c, TextEncoding encoding, char* out);

// Whether the units are written most significant byte first.
inline bool bigEndian(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Be || encoding == TextEncoding::Utf32Be;
}

} // namespace quorvel
