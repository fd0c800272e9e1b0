#include "table/TextEncoding.h"

#include "table/rtf/Utf16.h"
#include "table/rtf/Utf8.h"

namespace quorvel {

namespace {

// UTF-32 LE before UTF-16 LE, whose mark is the start of it.
constexpr TextEncoding Marked[] = {TextEncoding::Utf32Le, TextEncoding::Utf32Be, TextEncoding::Utf8,
                                   TextEncoding::Utf16Le, TextEncoding::Utf16Be};

} // namespace

TextEncoding encodingNamedBy(std::string_view head) {
    for (const TextEncoding encoding : Marked) {
        if (head.starts_with(byteOrderMark(encoding))) {
            return encoding;
        }
    }
    return TextEncoding::Bytes;
}

std::string_view byteOrderMark(TextEncoding encoding) {
    using namespace std::string_view_literals;
    switch (encoding) {
    case TextEncoding::Bytes:
        break;
    case TextEncoding::Utf8:
        return "\xEF\xBB\xBF"sv;
    case TextEncoding::Utf16Le:
        return "\xFF\xFE"sv;
    case TextEncoding::Utf16Be:
        return "\xFE\xFF"sv;
    case TextEncoding::Utf32Le:
        return "\xFF\xFE\0\0"sv;
    case TextEncoding::Utf32Be:
        return "\0\0\xFE\xFF"sv;
    }
    return {};
}

std::size_t encodeCharacter(char32_t c, TextEncoding encoding, char* out) {
    auto put = [&out](std::size_t at, char32_t byte) { out[at] = static_cast<char>(byte & 0xFF); };
    switch (encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const std::size_t high = bigEndian(encoding) ? 0 : 1;
        if (c < 0x10000) {
            put(high, c >> 8);
            put(1 - high, c);
            return 2;
        }
        const utf16::Pair pair = utf16::split(c);
        put(high, pair.high >> 8);
        put(1 - high, pair.high);
        put(2 + high, pair.low >> 8);
        put(3 - high, pair.low);
        return 4;
    }
    case TextEncoding::Utf32Le:
    case TextEncoding::Utf32Be:
        for (std::size_t i = 0; i < 4; ++i) {
            put(bigEndian(encoding) ? 3 - i : i, c >> (8 * i));
        }
        return 4;
    case TextEncoding::Bytes:
    case TextEncoding::Utf8:
        break;
    }
    return utf8::encode(c, out);
}

std::size_t unitSize(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return 2;
    case TextEncoding::Utf32Le:
    case TextEncoding::Utf32Be:
        return 4;
    case TextEncoding::Bytes:
    case TextEncoding::Utf8:
        break;
    }
    return 1;
}

} // namespace quorvel
