#pragma once

#include "table/rtf/CharConverter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel {

// What each character of one code page is in the program's text, found by looking its
// bytes up rather than converting each one: the system converts every byte once, every pair
// that begins with a lead byte once that lead byte is first met, and each byte after a
// prefix of two or three bytes once that prefix is first met (the characters of three and
// four bytes of UTF-8, GB18030 and EUC-JP), a bounded number of such prefixes.
class CodePageTable {
public:
    enum class Kind : std::uint8_t {
        Character, // bytes holds the character in the program's text
        Lead,      // the bytes so far begin a longer character: follow() the next
        Invalid,   // no character of the code page
        Lacking,   // a character the program's code page does not have
        Longer,    // two or three bytes that begin a longer character, its row not made
    };
    struct Entry {
        Kind kind = Kind::Invalid;
        std::uint8_t size = 0;
        char bytes[6] = {}; // of a Lead past the first byte: the number of its row
    };

    CodePageTable(CharConverter& converter, unsigned codePage);

    unsigned codePage() const { return m_codePage; }
    const Entry& single(unsigned char byte) const { return m_single[byte]; }
    // The entry of bytes[0] to bytes[size], of which the first size (1 to 3) are a prefix
    // whose entry, prefix, is a Lead, or a Longer one of two or three bytes, which this makes
    // the row of the next byte for. Null when there is no more room for rows: the converter
    // is to read the character.
    const Entry* follow(const Entry& prefix, const unsigned char* bytes, std::size_t size);

private:
    using Row = std::array<Entry, 256>;

    // Rows of the bytes after prefixes of two or three bytes: 2 KiB each. A document of any
    // script meets a few hundred prefixes; one that meets more reads the rest a character
    // at a time.
    static constexpr std::size_t MostLongerRows = 1024;

    Entry convert(const char* bytes, std::size_t size);
    const Entry& pair(unsigned char lead, unsigned char trail) {
        if (!m_rows[lead]) {
            makeRow(lead);
        }
        return (*m_rows[lead])[trail];
    }
    void makeRow(unsigned char lead);
    // The row of the byte after the size bytes of prefix, made now; false when there is no
    // more room.
    bool makeLongerRow(Entry& entry, const unsigned char* prefix, std::size_t size);

    CharConverter& m_converter;
    unsigned m_codePage;
    Row m_single;
    std::array<std::unique_ptr<Row>, 256> m_rows; // of lead bytes, made when first met
    std::vector<std::unique_ptr<Row>> m_longerRows;
};

} // namespace quorvel
