#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Turns characters given in a Windows code page, or as Unicode, into the program's 8-bit
// text (UTF-8 on Linux, the ANSI code page on Windows), and that text back into Unicode
// for a table saved in the encoding it was read in. The conversion is the operating
// system's (iconv on Linux, the code-page functions on Windows; UTF-8 by hand); this is the
// one part of reading text that differs between them.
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
    // The same, but where the program's code page lacks the character, the one that the
    // code page's own conversion gives for it (a hyphen for a non-breaking one, on
    // Windows), if any.
    bool appendNearest(char32_t c, std::string& out);

    // A character of a run of Unicode text that the program's code page lacks: it became
    // "?" at offset at of the run's text.
    struct Lacking {
        char32_t character;
        std::size_t at;
    };
    // Writes the program's text of a run of UTF-16 text to out, which has room for three
    // bytes a unit, and returns the bytes it wrote. The run holds whole characters, each
    // surrogate in a pair. A character that the program's code page lacks becomes "?" and
    // is added to lacking.
    std::size_t fromUtf16(std::u16string_view run, char* out, std::vector<Lacking>& lacking);
    // Appends to out the UTF-16 of the program's text up to its last whole character, and
    // returns the bytes of text that took: all of them but a character cut at the end.
    std::size_t toUtf16(std::string_view text, std::u16string& out);

private:
    // What the system's conversion needs, kept by each system's own file.
    struct Native;
    std::unique_ptr<Native> m_native;
};

} // namespace quorvel
