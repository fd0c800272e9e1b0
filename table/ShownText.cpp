#include "table/ShownText.h"

#include "table/rtf/Utf8.h"

#include <cstddef>

namespace quorvel {

namespace {

// The length of the UTF-8 character at text[at], or 0 when no character begins there:
// a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a
// value past U+10FFFF.
std::size_t characterLength(std::string_view text, std::size_t at) {
    char32_t c = 0;
    const std::size_t rest = text.size() - at;
    const std::size_t length =
        utf8::decode(reinterpret_cast<const unsigned char*>(text.data() + at), rest, c);
    return length > rest ? 0 : length;
}

bool isControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    // U+0080 to U+009F, the C1 controls (CSI among them), are C2 80 to C2 9F.
    return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

} // namespace

std::string shownText(std::string_view text) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        if (length == 0 || isControl(character)) {
            for (const char c : character) {
                const auto byte = static_cast<unsigned char>(c);
                shown += "\\x";
                shown += Hex[byte >> 4];
                shown += Hex[byte & 0xF];
            }
        } else {
            shown += character;
        }
        at += character.size();
    }
    return shown;
}

} // namespace quorvel
