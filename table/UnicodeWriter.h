#pragma once

#include "table/LostCharacters.h"
#include "table/TextEncoding.h"
#include "table/rtf/CharConverter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// Writes the text of a Unicode table back in the encoding it was read in, its byte-order mark
// first and each line followed by CR LF, as Save writes 8-bit text; each "?" that stands for
// a lost character (LostCharacters) as the bytes it was. So a file whose lines end in CR LF
// is written back byte for byte, and one that ended in half a unit of UTF-16 ends with it
// again, no break after it. Handed to write in pieces of bounded size.
class UnicodeWriter {
public:
    UnicodeWriter(TextEncoding encoding, const LostCharacters& lost,
                  const std::function<void(std::string_view)>& write);
    UnicodeWriter(const UnicodeWriter&) = delete;
    UnicodeWriter& operator=(const UnicodeWriter&) = delete;

    // The whole of a table's text in the program's code page, as it was read.
    void write(std::string_view text);

private:
    // Characters of the program's text, whole ones.
    void characters(std::string_view run);
    void units(std::u16string_view units);
    void bytes(std::string_view bytes);
    void flush();

    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    TextEncoding m_encoding;
    const LostCharacters& m_lost;
    const std::function<void(std::string_view)>& m_write;
    CharConverter m_converter;
    std::u16string m_units;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
};

} // namespace quorvel
