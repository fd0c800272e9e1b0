#pragma once

// UTF-16's surrogate pairs, as the table's text, RTF's \uN and Windows' wide text hold
// characters past U+FFFF: the one rule of how a pair is made, for every part of the core.
namespace quorvel::utf16 {

constexpr bool isHigh(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

constexpr bool isLow(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Either half of a pair, which alone is no character.
constexpr bool isSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// The character that the pair of high and low stands for.
constexpr char32_t join(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

struct Pair {
    char16_t high;
    char16_t low;
};

// The pair that stands for c, which is past U+FFFF.
constexpr Pair split(char32_t c) {
    return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

} // namespace quorvel::utf16
