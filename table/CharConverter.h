#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Turns characters given in a Windows code page, or as Unicode code points, into the
// program's 8-bit text: UTF-8 on Linux, the ANSI code page on Windows. The conversion
// is the operating system's (iconv on Linux, the code-page functions on Windows); this
// is the one part of reading RTF that differs between them.
class CharConverter {
public:
    enum class Result {
        Done,       // the character was appended
        Incomplete, // the bytes begin a character of more bytes
        Invalid,    // no character of the code page begins with these bytes
        Lacking,    // a character the program's code page does not have
    };

    CharConverter();
    CharConverter(const CharConverter&) = delete;
    CharConverter& operator=(const CharConverter&) = delete;
    ~CharConverter();

    // Whether text in codePage can be read at all.
    bool knows(unsigned codePage);

    // Appends the one character that bytes (1 to 4 of them) encode in codePage. A code
    // page it does not know gives Invalid.
    Result appendFromCodePage(unsigned codePage, std::string_view bytes, std::string& out);

    // Appends the character; false, appending nothing, when the program's code page
    // does not have it or it is no character (a surrogate, beyond U+10FFFF).
    bool appendUnicode(char32_t c, std::string& out);

private:
#ifdef _WIN32
    unsigned m_programCodePage;
#else
    // The last few conversions opened, since a document switches between a few code
    // pages at most: opening one is far dearer than converting a character.
    struct Handle {
        unsigned codePage = 0;
        void* iconv = nullptr; // an iconv_t; null when the code page is not known
        bool open = false;
    };
    Handle& handleFor(unsigned codePage);

    std::array<Handle, 8> m_handles;
    std::size_t m_nextHandle = 0;
#endif
};

} // namespace quorvel
