#pragma once

#include <cstdint>
#include <memory>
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
    // What the system's conversion needs, kept by each system's own file.
    struct Native;
    std::unique_ptr<Native> m_native;
};

} // namespace quorvel
