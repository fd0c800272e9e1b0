#include "table/UnicodeReader.h"

#include "table/files/TableError.h"
#include "table/rtf/Utf16.h"
#include "table/rtf/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvel {

namespace {

// How many of the bytes from in[0] on begin a character of UTF-8 that is not there whole:
// one "?" stands for them, as for one byte that begins none.
std::size_t utf8Stretch(const unsigned char* in, std::size_t size) {
    char32_t c = 0;
    std::size_t taken = 1;
    while (taken < size && taken < 4) {
        if (utf8::decode(in, taken + 1, c) <= taken) {
            break;
        }
        ++taken;
    }
    return taken;
}

} // namespace

UnicodeReader::UnicodeReader(TextEncoding encoding, std::uint64_t size, const ReadExactly& read)
    : m_encoding(encoding), m_piece(std::make_unique_for_overwrite<char16_t[]>(PieceSize / 2)) {
    const std::uint64_t mark = byteOrderMark(encoding).size();
    // Room for all of the text, and for the three bytes a unit that a stretch of it asks.
    reserve(static_cast<std::size_t>(mostText(encoding, size)) + 3 * UnitBatch);
    if (encoding != TextEncoding::Utf16Le && encoding != TextEncoding::Utf16Be) {
        m_units = std::make_unique_for_overwrite<char16_t[]>(UnitBatch);
    }
    auto* const bytes = reinterpret_cast<char*>(m_piece.get());
    std::size_t held = 0; // bytes of a character carried over from the piece before
    for (std::uint64_t offset = std::min(mark, size); offset < size;) {
        const auto more =
            static_cast<std::size_t>(std::min<std::uint64_t>(PieceSize - held, size - offset));
        read(offset, bytes + held, more);
        offset += more;
        held += more;
        const bool last = offset == size;
        std::size_t used = 0;
        switch (encoding) {
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be:
            used = readUtf16(held, last);
            break;
        case TextEncoding::Utf32Le:
        case TextEncoding::Utf32Be:
            used = readUtf32(held, last);
            break;
        case TextEncoding::Utf8:
        case TextEncoding::Bytes:
            used = readUtf8(held, last);
            break;
        }
        held -= used;
        std::memmove(bytes, bytes + used, held);
    }
    flushUnits();
}

std::uint64_t UnicodeReader::mostText(TextEncoding encoding, std::uint64_t size) {
    // A unit of UTF-16 is at most three bytes of text (a pair of them four); a character of
    // UTF-8 or UTF-32 at most as many as it had, and so is each "?".
    if (unitSize(encoding) == 2) {
        return size / 2 * 3 + 1;
    }
    return size;
}

std::size_t UnicodeReader::readUtf16(std::size_t size, bool last) {
    char16_t* const units = m_piece.get();
    const std::size_t count = size / 2;
    const bool swapped = bigEndian(m_encoding) != (std::endian::native == std::endian::big);
    auto swap = [](char16_t u) { return static_cast<char16_t>((u >> 8) | (u << 8)); };
    if (swapped) {
        for (std::size_t i = 0; i < count; ++i) {
            units[i] = swap(units[i]);
        }
    }
    // Runs of whole characters go to the converter; a surrogate without its other half is
    // a "?" of its own.
    std::size_t run = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (!utf16::isSurrogate(u)) {
            continue;
        }
        if (utf16::isHigh(u)) {
            if (i + 1 < count) {
                if (utf16::isLow(units[i + 1])) {
                    ++i;
                    continue;
                }
            } else if (!last) {
                convert({units + run, i - run});
                if (swapped) {
                    units[i] = swap(u); // read again with the next piece, as it was
                }
                return 2 * i; // its other half may begin the next piece
            }
        }
        convert({units + run, i - run});
        char bytes[4];
        lost({bytes, encodeCharacter(u, m_encoding, bytes)});
        run = i + 1;
    }
    convert({units + run, count - run});
    if (last && size % 2 != 0) {
        lost({reinterpret_cast<const char*>(units) + size - 1, 1}); // half a unit
        return size;
    }
    return 2 * count;
}

std::size_t UnicodeReader::readUtf8(std::size_t size, bool last) {
    const auto* const in = reinterpret_cast<const unsigned char*>(m_piece.get());
    std::size_t at = 0;
    while (at < size) {
        if (in[at] < 0x80) {
            unit(in[at++]);
            continue;
        }
        char32_t c = 0;
        const std::size_t length = utf8::decode(in + at, size - at, c);
        if (length > size - at && !last) {
            break; // the rest of it begins the next piece
        }
        if (length == 0 || length > size - at) {
            const std::size_t stretch = utf8Stretch(in + at, size - at);
            lost({reinterpret_cast<const char*>(in + at), stretch});
            at += stretch;
            continue;
        }
        at += length;
        character(c);
    }
    return at;
}

std::size_t UnicodeReader::readUtf32(std::size_t size, bool last) {
    const auto* const in = reinterpret_cast<const unsigned char*>(m_piece.get());
    if (last && size % 4 != 0) {
        throw TableError::failedToLoad(); // no whole units: no UTF-32
    }
    const bool big = bigEndian(m_encoding);
    std::size_t at = 0;
    for (; size - at >= 4; at += 4) {
        char32_t c = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            c |= static_cast<char32_t>(in[at + (big ? 3 - i : i)]) << (8 * i);
        }
        if (c > 0x10FFFF || utf16::isSurrogate(c)) {
            throw TableError::failedToLoad();
        }
        character(c);
    }
    return at;
}

void UnicodeReader::flushUnits() {
    std::size_t count = m_unitCount;
    // A pair stays whole: its first half waits for the second.
    const bool split = count > 0 && utf16::isHigh(m_units[count - 1]) && count == UnitBatch;
    if (split) {
        --count;
    }
    convert({m_units.get(), count});
    m_unitCount = 0;
    if (split) {
        m_units[m_unitCount++] = m_units[UnitBatch - 1];
    }
}

void UnicodeReader::convert(std::u16string_view run) {
    // A bounded stretch at a time, so that the room asked for stays small.
    constexpr std::size_t Stretch = UnitBatch;
    while (!run.empty()) {
        std::size_t size = std::min(run.size(), Stretch);
        if (size < run.size() && utf16::isHigh(run[size - 1])) {
            --size;
        }
        reserve(3 * size);
        m_lacking.clear();
        const std::size_t start = m_text.size;
        m_text.size +=
            m_converter.fromUtf16(run.substr(0, size), m_text.bytes.get() + start, m_lacking);
        for (const CharConverter::Lacking& lacking : m_lacking) {
            char bytes[4];
            m_lost.add(start + lacking.at,
                       {bytes, encodeCharacter(lacking.character, m_encoding, bytes)});
        }
        run.remove_prefix(size);
    }
}

void UnicodeReader::lost(std::string_view bytes) {
    flushUnits();
    reserve(1);
    m_lost.add(m_text.size, bytes);
    m_text.bytes[m_text.size++] = '?';
}

void UnicodeReader::reserve(std::size_t size) {
    if (m_capacity - m_text.size >= size) {
        return;
    }
    // The first block is sized for all of the text; only what the sum of a stretch's room
    // leaves over makes it grow, by a little.
    const std::size_t capacity = std::max(m_text.size + size, m_capacity + (m_capacity >> 3));
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_text.size > 0) {
        std::memcpy(bytes.get(), m_text.bytes.get(), m_text.size);
    }
    m_text.bytes = std::move(bytes);
    m_capacity = capacity;
}

} // namespace quorvel
