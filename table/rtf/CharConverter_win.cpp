#include "table/rtf/CharConverter.h"
#include "table/rtf/DoubleByteCodes.h"
#include "table/rtf/Utf16.h"
#include "table/rtf/Utf8.h"

#include <algorithm>
#include <windows.h>

namespace quorvel {

namespace {

// GB18030, whose characters of four bytes the system converts only whole.
constexpr unsigned GB18030 = 54936;

// Whether bytes, two or three of them, begin a character of four bytes of GB18030: a lead
// byte, a digit, a lead byte, a digit.
bool isGb18030Start(std::string_view bytes) {
    auto in = [&](std::size_t i, unsigned char first, unsigned char last) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        return byte >= first && byte <= last;
    };
    return (bytes.size() == 2 || bytes.size() == 3) && in(0, 0x81, 0xFE) && in(1, 0x30, 0x39) &&
           (bytes.size() == 2 || in(2, 0x81, 0xFE));
}

// UTF-16 into the ANSI code page. A character it lacks is never replaced by a look-alike
// (a full-width digit by a plain one): the caller decides what stands for it.
CharConverter::Result appendWide(unsigned programCodePage, const wchar_t* wide, int count,
                                 std::string& out) {
    char bytes[16];
    BOOL lacking = FALSE;
    // UTF-8 has every character, and the flags and the replacement are refused for it.
    const bool utf8 = programCodePage == CP_UTF8;
    const int made = ::WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, count,
                                           bytes, sizeof bytes, nullptr, utf8 ? nullptr : &lacking);
    if (made <= 0 || lacking) {
        return CharConverter::Result::Lacking;
    }
    out.append(bytes, static_cast<std::size_t>(made));
    return CharConverter::Result::Done;
}

} // namespace

// The ANSI code page, the program's own, as it was when the converter was made.
struct CharConverter::Native {
    unsigned programCodePage = ::GetACP();
};

CharConverter::CharConverter() : m_native(std::make_unique<Native>()) {}

CharConverter::~CharConverter() = default;

bool CharConverter::knows(unsigned codePage) {
    return ::IsValidCodePage(codePage) != 0;
}

CharConverter::Result CharConverter::appendFromCodePage(unsigned codePage, std::string_view bytes,
                                                        std::string& out) {
    if (bytes.empty() || bytes.size() > 4 || !knows(codePage)) {
        return Result::Invalid;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (codePage == CP_UTF8) {
        const std::size_t length = utf8::lengthOf(lead);
        if (length == 0) {
            return Result::Invalid;
        }
        if (bytes.size() < length) {
            return Result::Incomplete;
        }
    } else if (bytes.size() == 1 && ::IsDBCSLeadByteEx(codePage, lead)) {
        return Result::Incomplete;
    } else if (codePage == GB18030 && isGb18030Start(bytes)) {
        return Result::Incomplete;
    }
    const int size = static_cast<int>(bytes.size());
    wchar_t wide[4];
    int count = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide, 4);
    if (count == 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
        count = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide, 4);
    }
    if (count <= 0 && bytes.size() == 2 && ::IsDBCSLeadByteEx(codePage, lead) &&
        DoubleByteCodes::isTrail(codePage, static_cast<unsigned char>(bytes[1]))) {
        // A lead byte and its trail are one character, though the system knows it not: a
        // user-defined code is the private-use character Windows gives it where its
        // tables have it.
        const char32_t c =
            DoubleByteCodes::userDefined(codePage, lead, static_cast<unsigned char>(bytes[1]));
        if (c == 0) {
            return Result::Lacking;
        }
        wide[0] = static_cast<wchar_t>(c);
        count = 1;
    }
    if (count <= 0) {
        return Result::Invalid;
    }
    if (codePage == m_native->programCodePage) {
        out.append(bytes); // already the program's own
        return Result::Done;
    }
    return appendWide(m_native->programCodePage, wide, count, out);
}

bool CharConverter::appendNearest(char32_t c, std::string& out) {
    if (c > 0xFFFF || utf16::isSurrogate(c)) {
        return appendUnicode(c, out);
    }
    // The code page's own best fit, which the flags of appendUnicode keep out.
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[8];
    BOOL lacking = FALSE;
    const bool utf8 = m_native->programCodePage == CP_UTF8;
    const int made = ::WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr,
                                           utf8 ? nullptr : &lacking);
    if (made <= 0 || lacking) {
        return false;
    }
    out.append(bytes, static_cast<std::size_t>(made));
    return true;
}

std::size_t CharConverter::fromUtf16(std::u16string_view run, char* out,
                                     std::vector<Lacking>& lacking) {
    const unsigned programCodePage = m_native->programCodePage;
    const bool utf8 = programCodePage == CP_UTF8;
    // Converted a stretch at a time, and where the code page lacks a character in it, once
    // more a character at a time to find which.
    constexpr std::size_t Stretch = 4096;
    std::size_t written = 0;
    for (std::size_t begin = 0; begin < run.size();) {
        std::size_t end = std::min(begin + Stretch, run.size());
        if (end < run.size() && utf16::isHigh(run[end - 1])) {
            --end; // a pair stays whole
        }
        const auto* wide = reinterpret_cast<const wchar_t*>(run.data() + begin);
        const int count = static_cast<int>(end - begin);
        char* const at = out + written;
        const int room = count * 3;
        BOOL used = FALSE;
        const int made =
            ::WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, count, at, room,
                                  utf8 ? nullptr : "?", utf8 ? nullptr : &used);
        if (made > 0 && !used) {
            written += static_cast<std::size_t>(made);
            begin = end;
            continue;
        }
        for (std::size_t i = begin; i < end;) {
            const std::size_t units = utf16::isHigh(run[i]) && i + 1 < end ? 2 : 1;
            std::string one;
            if (appendWide(programCodePage, reinterpret_cast<const wchar_t*>(run.data() + i),
                           static_cast<int>(units), one) == Result::Done) {
                std::copy(one.begin(), one.end(), out + written);
                written += one.size();
            } else {
                const char32_t c = units == 1 ? run[i] : utf16::join(run[i], run[i + 1]);
                lacking.push_back({c, written});
                out[written++] = '?';
            }
            i += units;
        }
        begin = end;
    }
    return written;
}

std::size_t CharConverter::toUtf16(std::string_view text, std::u16string& out) {
    const unsigned programCodePage = m_native->programCodePage;
    // Up to the last whole character: a double-byte one is told by its lead byte, which
    // only a walk from the start finds; UTF-8 from the end.
    std::size_t whole = text.size();
    if (programCodePage == CP_UTF8) {
        std::size_t lead = text.size();
        for (int back = 0;
             back < 3 && lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80;
             ++back) {
            --lead;
        }
        if (lead > 0 &&
            utf8::lengthOf(static_cast<unsigned char>(text[lead - 1])) > text.size() - (lead - 1)) {
            whole = lead - 1;
        }
    } else {
        CPINFO info{};
        if (::GetCPInfo(programCodePage, &info) && info.MaxCharSize > 1) {
            std::size_t at = 0;
            while (at < text.size()) {
                const std::size_t size =
                    ::IsDBCSLeadByteEx(programCodePage, static_cast<BYTE>(text[at])) ? 2 : 1;
                if (at + size > text.size()) {
                    break;
                }
                at += size;
            }
            whole = at;
        }
    }
    if (whole == 0) {
        return 0;
    }
    const std::size_t start = out.size();
    out.resize(start + whole);
    const int made = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(whole),
                                           reinterpret_cast<wchar_t*>(out.data() + start),
                                           static_cast<int>(whole));
    out.resize(start + static_cast<std::size_t>(std::max(made, 0)));
    return whole;
}

bool CharConverter::appendUnicode(char32_t c, std::string& out) {
    if (utf16::isSurrogate(c) || c > 0x10FFFF) {
        return false;
    }
    wchar_t wide[2];
    int count = 1;
    if (c < 0x10000) {
        wide[0] = static_cast<wchar_t>(c);
    } else {
        const utf16::Pair pair = utf16::split(c);
        wide[0] = static_cast<wchar_t>(pair.high);
        wide[1] = static_cast<wchar_t>(pair.low);
        count = 2;
    }
    return appendWide(m_native->programCodePage, wide, count, out) == Result::Done;
}

} // namespace quorvel
