#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel {

// The code page of each font of an RTF document's font table, for the \'hh bytes written
// in it. A font that names none (and a font not in the table) is read in the document's
// code page, which 0 stands for.
class RtfFontTable {
public:
    // Fonts past this many are read in the document's code page: real documents have a
    // few dozen, and the table stays small whatever a hostile one declares.
    static constexpr std::size_t MaxFonts = 1024;

    // The code page that a \fcharsetN names, whatever the document's code page is: 0,
    // ANSI, is Windows-1252. 0 for those that name none (the default, symbol fonts, OEM)
    // and for values that are no character set.
    static unsigned codePageOfCharset(std::int64_t charset);

    // Font number font is read in codePage from now on.
    void define(std::int64_t font, unsigned codePage);
    unsigned codePageOf(std::int64_t font) const {
        if (!m_lastKnown || font != m_last.number) {
            m_last = {font, find(font)};
            m_lastKnown = true;
        }
        return m_last.codePage;
    }

private:
    struct Font {
        std::int64_t number;
        unsigned codePage;
    };
    static bool byNumber(const Font& font, std::int64_t number);
    unsigned find(std::int64_t font) const;

    std::vector<Font> m_fonts; // sorted by number
    // The font asked for last: a document names the same one again and again.
    mutable Font m_last = {0, 0};
    mutable bool m_lastKnown = false;
};

} // namespace quorvel
