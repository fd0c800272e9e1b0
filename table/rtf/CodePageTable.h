#pragma once

#include "table/rtf/CharConverter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvel {

// What each character of one code page is in the program's text, found by looking its
// bytes up rather than converting each one: the system converts every byte once, and
// every pair that begins with a lead byte once that lead byte is first met.
class CodePageTable {
public:
    enum class Kind : std::uint8_t {
        Character, // bytes holds the character in the program's text
        Lead,      // the byte begins a character of two bytes (single bytes only)
        Invalid,   // no character of the code page
        Lacking,   // a character the program's code page does not have
        Longer,    // a character of more than two bytes: the converter's to read
    };
    struct Entry {
        Kind kind = Kind::Invalid;
        std::uint8_t size = 0;
        char bytes[6] = {};
    };

    CodePageTable(CharConverter& converter, unsigned codePage);

    unsigned codePage() const { return m_codePage; }
    const Entry& single(unsigned char byte) const { return m_single[byte]; }
    const Entry& pair(unsigned char lead, unsigned char trail) {
        if (!m_rows[lead]) {
            makeRow(lead);
        }
        return (*m_rows[lead])[trail];
    }

private:
    using Row = std::array<Entry, 256>;

    Entry convert(const char* bytes, std::size_t size);
    void makeRow(unsigned char lead);

    CharConverter& m_converter;
    unsigned m_codePage;
    Row m_single;
    std::array<std::unique_ptr<Row>, 256> m_rows; // of lead bytes, made when first met
};

} // namespace quorvel
