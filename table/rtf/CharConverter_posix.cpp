#include "table/rtf/CharConverter.h"
#include "table/rtf/DoubleByteCodes.h"
#include "table/rtf/Utf16.h"
#include "table/rtf/Utf8.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

const iconv_t NoConversion = reinterpret_cast<iconv_t>(-1);

// One conversion opened by iconv_open, closed with the object.
class Conversion {
public:
    Conversion() = default;
    explicit Conversion(iconv_t cd) : m_cd(cd) {}
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    Conversion& operator=(Conversion&& other) noexcept {
        std::swap(m_cd, other.m_cd);
        return *this;
    }
    ~Conversion() {
        if (m_cd != NoConversion) {
            iconv_close(m_cd);
        }
    }

    // NoConversion when the code page is not known.
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd = NoConversion;
};

// glibc's name of a Windows code page: "CP" and the number for nearly all of them. The
// Macintosh double-byte ones, which glibc lacks, are the standards they extend: Mac
// Japanese is Shift JIS, Mac Korean EUC-KR, Mac Chinese Big5 and GB 2312.
std::string iconvName(unsigned codePage) {
    struct Named {
        unsigned codePage;
        const char* name;
    };
    static constexpr Named KnownNames[] = {
        {10000, "MACINTOSH"},    {10001, "SHIFT_JIS"},
        {10002, "BIG5"},         {10003, "EUC-KR"},
        {10007, "MAC-CYRILLIC"}, {10008, "EUC-CN"},
        {10017, "MAC-UK"},       {10029, "MAC-CENTRALEUROPE"},
        {10079, "MAC-IS"},       {20127, "ASCII"},
        {20866, "KOI8-R"},       {21866, "KOI8-U"},
        {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},
        {28595, "ISO-8859-5"},   {28597, "ISO-8859-7"},
        {28605, "ISO-8859-15"},  {51932, "EUC-JP"},
        {51949, "EUC-KR"},       {54936, "GB18030"},
        {65001, "UTF-8"},
    };
    for (const Named& n : KnownNames) {
        if (n.codePage == codePage) {
            return n.name;
        }
    }
    return "CP" + std::to_string(codePage);
}

// UTF-8 by hand: the program's text on Linux, where every character fits.
bool appendUtf8(char32_t c, std::string& out) {
    if (utf16::isSurrogate(c) || c > 0x10FFFF) {
        return false;
    }
    char bytes[4];
    out.append(bytes, utf8::encode(c, bytes));
    return true;
}

// A lead byte and its trail that iconv does not know, as it does not know user-defined
// codes and some lead bytes: one character all the same, the private-use one that Windows
// gives a user-defined code, else one that the program's text lacks.
CharConverter::Result unknownDoubleByte(unsigned codePage, std::string_view bytes,
                                        std::string& out) {
    using Result = CharConverter::Result;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (!DoubleByteCodes::isLead(codePage, lead)) {
        return Result::Invalid;
    }
    if (bytes.size() == 1) {
        return Result::Incomplete;
    }
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (bytes.size() != 2 || !DoubleByteCodes::isTrail(codePage, trail)) {
        return Result::Invalid;
    }
    if (const char32_t c = DoubleByteCodes::userDefined(codePage, lead, trail)) {
        appendUtf8(c, out);
        return Result::Done;
    }
    return Result::Lacking;
}

// Copies the 7-bit units that in begins with, of at most size, to out as bytes, sixteen at
// a time where the processor compares so many at once; returns how many it copied.
std::size_t copyAsciiUnits(const char16_t* in, std::size_t size, char* out) {
    std::size_t done = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; size - done >= 16; done += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 8));
        const __m128i wide = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF) {
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_packus_epi16(a, b));
    }
#else
    // Four at once in a 64-bit word, whichever way round its bytes are.
    for (; size - done >= 4; done += 4) {
        std::uint64_t units;
        std::memcpy(&units, in + done, sizeof units);
        if ((units & 0xFF80FF80FF80FF80u) != 0) {
            break;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            out[done + i] = static_cast<char>(in[done + i]);
        }
    }
#endif
    for (; done < size && in[done] < 0x80; ++done) {
        out[done] = static_cast<char>(in[done]);
    }
    return done;
}

} // namespace

// The last few conversions opened, since a document switches between a few code pages at
// most: opening one is far dearer than converting a character.
struct CharConverter::Native {
    struct Cached {
        unsigned codePage = 0;
        Conversion conversion;
        bool open = false; // an unknown code page is remembered as unknown
    };

    // NoConversion when the code page is not known.
    iconv_t conversionFor(unsigned codePage) {
        for (Cached& cached : cache) {
            if (cached.open && cached.codePage == codePage) {
                return cached.conversion.get();
            }
        }
        Cached& cached = cache[next];
        next = (next + 1) % cache.size();
        cached.conversion = Conversion(iconv_open("UTF-8", iconvName(codePage).c_str()));
        cached.codePage = codePage;
        cached.open = true;
        return cached.conversion.get();
    }

    std::array<Cached, 8> cache;
    std::size_t next = 0;
};

CharConverter::CharConverter() : m_native(std::make_unique<Native>()) {}

CharConverter::~CharConverter() = default;

bool CharConverter::knows(unsigned codePage) {
    return m_native->conversionFor(codePage) != NoConversion;
}

CharConverter::Result CharConverter::appendFromCodePage(unsigned codePage, std::string_view bytes,
                                                        std::string& out) {
    const iconv_t cd = m_native->conversionFor(codePage);
    if (cd == NoConversion) {
        return Result::Invalid;
    }
    char input[4];
    if (bytes.empty() || bytes.size() > sizeof input) {
        return Result::Invalid;
    }
    bytes.copy(input, bytes.size());
    // One character gives at most 4 bytes of UTF-8; the rest is room for a decoder that
    // holds a character back to combine it with the next one and gives both at the end.
    char output[16];
    char* in = input;
    std::size_t inLeft = bytes.size();
    char* outAt = output;
    std::size_t outLeft = sizeof output;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        return errno == EINVAL ? Result::Incomplete : unknownDoubleByte(codePage, bytes, out);
    }
    if (inLeft != 0 ||
        iconv(cd, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        return Result::Invalid;
    }
    // One character of a code page is one of Unicode's: at most 3 bytes of UTF-8 for each
    // byte read, which keeps the text within a bound of the document's size.
    const auto made = static_cast<std::size_t>(outAt - output);
    if (made == 0 || made > 3 * bytes.size()) {
        return Result::Invalid;
    }
    out.append(output, made);
    return Result::Done;
}

bool CharConverter::appendUnicode(char32_t c, std::string& out) {
    return appendUtf8(c, out);
}

bool CharConverter::appendNearest(char32_t c, std::string& out) {
    return appendUtf8(c, out);
}

std::size_t CharConverter::fromUtf16(std::u16string_view run, char* out, std::vector<Lacking>&) {
    // UTF-8 has every character: nothing is lacking.
    char* const begin = out;
    const char16_t* in = run.data();
    const char16_t* const end = in + run.size();
    while (in != end) {
        const std::size_t plain = copyAsciiUnits(in, static_cast<std::size_t>(end - in), out);
        in += plain;
        out += plain;
        for (int i = 0; i < 16 && in != end && *in >= 0x80; ++i) {
            char32_t c = *in++;
            if (utf16::isHigh(c) && in != end) {
                c = utf16::join(c, *in++);
            }
            out += utf8::encode(c, out);
        }
    }
    return static_cast<std::size_t>(out - begin);
}

std::size_t CharConverter::toUtf16(std::string_view text, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char16_t* const begin = out.data() + start;
    char16_t* units = begin;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            *units++ = lead;
            ++at;
            continue;
        }
        const std::size_t length = utf8::lengthOf(lead);
        if (length != 0 && text.size() - at < length) {
            break; // cut at the end: the next piece begins with it
        }
        char32_t c = 0xFFFD; // no character: the program's text never holds one
        std::size_t used = 1;
        if (length != 0) {
            c = lead & (0x7F >> length);
            for (used = 1; used < length; ++used) {
                const auto next = static_cast<unsigned char>(text[at + used]);
                if ((next & 0xC0) != 0x80) {
                    break;
                }
                c = (c << 6) | (next & 0x3F);
            }
            if (used != length) {
                c = 0xFFFD;
            }
        }
        at += used;
        if (c >= 0x10000) {
            const utf16::Pair pair = utf16::split(c);
            *units++ = pair.high;
            *units++ = pair.low;
        } else {
            *units++ = static_cast<char16_t>(c);
        }
    }
    out.resize(start + static_cast<std::size_t>(units - begin));
    return at;
}

} // namespace quorvel
