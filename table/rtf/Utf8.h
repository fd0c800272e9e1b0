#pragma once

#include <cstddef>

// UTF-8 as the table's text, RTF's code page 65001 and the names of files take it: the one
// rule of what a character is, for every part of the core that reads or writes it.
namespace quorvel::utf8 {

// The length of the character that lead begins; 0 for a byte that begins none (a
// continuation byte, or one that UTF-8 never uses).
constexpr std::size_t lengthOf(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The character that begins at in[0], of whose bytes size are there, as c. Returns its
// length; 0 where no character begins there; more than size where one may but is cut at
// the end. The bounds of the second byte keep out overlong forms, surrogates and values
// past U+10FFFF.
constexpr std::size_t decode(const unsigned char* in, std::size_t size, char32_t& c) {
    const unsigned char lead = in[0];
    const std::size_t length = lengthOf(lead);
    if (length <= 1) {
        c = lead;
        return length;
    }
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) {
        low = 0xA0;
    } else if (lead == 0xED) {
        high = 0x9F;
    } else if (lead == 0xF0) {
        low = 0x90;
    } else if (lead == 0xF4) {
        high = 0x8F;
    }
    c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == size) {
            return length; // cut: the rest may follow
        }
        const unsigned char next = in[i];
        if (next < low || next > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

// Writes c in UTF-8's layout to out, which has room for four bytes, and returns how many
// bytes that took. It refuses nothing: a caller that takes no surrogate or value past
// U+10FFFF keeps them out.
constexpr std::size_t encode(char32_t c, char* out) {
    auto put = [out](std::size_t at, char32_t byte) { out[at] = static_cast<char>(byte & 0xFF); };
    if (c < 0x80) {
        put(0, c);
        return 1;
    }
    if (c < 0x800) {
        put(0, 0xC0 | (c >> 6));
        put(1, 0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        put(0, 0xE0 | (c >> 12));
        put(1, 0x80 | ((c >> 6) & 0x3F));
        put(2, 0x80 | (c & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (c >> 18));
    put(1, 0x80 | ((c >> 12) & 0x3F));
    put(2, 0x80 | ((c >> 6) & 0x3F));
    put(3, 0x80 | (c & 0x3F));
    return 4;
}

} // namespace quorvel::utf8
