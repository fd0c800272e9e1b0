/*
 * Maps font numbers to code pages with binary searches over a vector kept sorted by number. A
 * charset is first turned into a code page, which define then records for the font. Lookups come
 * through codePageOf, which calls find only when its remembered answer does not fit.
 */
#include "table/rtf/RtfFontTable.h"

#include <algorithm>

namespace quorvel {

unsigned RtfFontTable::codePageOfCharset(std::int64_t charset) {
    struct Charset {
        std::int64_t charset;
        unsigned codePage;
    };
    // The Windows character sets and the Macintosh ones that writers put in font tables.
    static constexpr Charset Charsets[] = {
        {0, 1252},   {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005},
        {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007}, {128, 932},
        {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
        {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},
    };
    for (const Charset& c : Charsets) {
        if (c.charset == charset) {
            return c.codePage;
        }
    }
    return 0;
}

bool RtfFontTable::byNumber(const Font& font, std::int64_t number) {
    return font.number < number;
}

void RtfFontTable::define(std::int64_t font, unsigned codePage) {
    // The remembered answer may be for this very font: a 0 found before its definition would
    // otherwise outlive it.
    m_lastKnown = false;
    const auto at = std::lower_bound(m_fonts.begin(), m_fonts.end(), font, byNumber);
    if (at != m_fonts.end() && at->number == font) {
        // The last definition wins, even when the table is full.
        at->codePage = codePage;
    } else if (m_fonts.size() < MaxFonts) {
        // Inserting at the lower bound keeps the order: 3 goes between 2 and 5.
        m_fonts.insert(at, Font{font, codePage});
    }
}

unsigned RtfFontTable::find(std::int64_t font) const {
    const auto at = std::lower_bound(m_fonts.begin(), m_fonts.end(), font, byNumber);
    return at != m_fonts.end() && at->number == font ? at->codePage : 0;
}

} // namespace quorvel
