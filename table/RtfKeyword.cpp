#include "RtfKeyword.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

using Kind = RtfKeyword::Kind;

struct Entry {
    std::string_view word;
    RtfKeyword keyword;
};

// Sorted by word. The skipped destinations are what a rich-text control does not show
// as the text: page headers and footers, footnotes and their separators, annotations,
// pictures, shapes and objects, field instructions (a field's result is read), index
// and contents entries, the document information, and the font, colour, style, list
// and revision tables. The text a writer puts in for readers without lists (\listtext,
// \pntext) or nested tables (\nonesttables) goes too.
constexpr Entry kEntries[] = {
    {"aftncn", {Kind::Skip}},
    {"aftnsep", {Kind::Skip}},
    {"aftnsepc", {Kind::Skip}},
    {"annotation", {Kind::Skip}},
    {"ansi", {Kind::CharacterSet, 1252}},
    {"ansicpg", {Kind::AnsiCodePage}},
    {"atnauthor", {Kind::Skip}},
    {"atndate", {Kind::Skip}},
    {"atnid", {Kind::Skip}},
    {"atnref", {Kind::Skip}},
    {"bin", {Kind::Binary}},
    {"bkmkend", {Kind::Skip}},
    {"bkmkstart", {Kind::Skip}},
    {"bullet", {Kind::Character, 0x2022}},
    {"cell", {Kind::CellEnd}},
    {"colortbl", {Kind::Skip}},
    {"cpg", {Kind::FontCodePage}},
    {"deff", {Kind::DefaultFont}},
    {"do", {Kind::Skip}},
    {"emdash", {Kind::Character, 0x2014}},
    {"emspace", {Kind::Character, 0x2003}},
    {"endash", {Kind::Character, 0x2013}},
    {"enspace", {Kind::Character, 0x2002}},
    {"f", {Kind::Font}},
    {"fcharset", {Kind::FontCharset}},
    {"filetbl", {Kind::Skip}},
    {"fldinst", {Kind::Skip}},
    {"fonttbl", {Kind::FontTable}},
    {"footer", {Kind::Skip}},
    {"footerf", {Kind::Skip}},
    {"footerl", {Kind::Skip}},
    {"footerr", {Kind::Skip}},
    {"footnote", {Kind::Skip}},
    {"ftncn", {Kind::Skip}},
    {"ftnsep", {Kind::Skip}},
    {"ftnsepc", {Kind::Skip}},
    {"header", {Kind::Skip}},
    {"headerf", {Kind::Skip}},
    {"headerl", {Kind::Skip}},
    {"headerr", {Kind::Skip}},
    {"info", {Kind::Skip}},
    {"intbl", {Kind::InTable}},
    {"itap", {Kind::TableDepth}},
    {"ldblquote", {Kind::Character, 0x201C}},
    {"line", {Kind::LineBreak}},
    {"listoverridetable", {Kind::Skip}},
    {"listtable", {Kind::Skip}},
    {"listtext", {Kind::Skip}},
    {"lquote", {Kind::Character, 0x2018}},
    {"mac", {Kind::CharacterSet, 10000}},
    {"nestcell", {Kind::CellEnd}},
    {"nestrow", {Kind::RowEnd}},
    {"nesttableprops", {Kind::ReadStarred}},
    {"nonesttables", {Kind::Skip}},
    {"nonshppict", {Kind::Skip}},
    {"object", {Kind::Skip}},
    {"par", {Kind::ParagraphEnd}},
    {"pard", {Kind::ParagraphReset}},
    {"pc", {Kind::CharacterSet, 437}},
    {"pca", {Kind::CharacterSet, 850}},
    {"pict", {Kind::Skip}},
    {"plain", {Kind::Plain}},
    {"pn", {Kind::Skip}},
    {"pntext", {Kind::Skip}},
    {"qmspace", {Kind::Character, 0x2005}},
    {"rdblquote", {Kind::Character, 0x201D}},
    {"revtbl", {Kind::Skip}},
    {"row", {Kind::RowEnd}},
    {"rquote", {Kind::Character, 0x2019}},
    {"rxe", {Kind::Skip}},
    {"sect", {Kind::SectionEnd}},
    {"shp", {Kind::Skip}},
    {"shprslt", {Kind::Skip}},
    {"stylesheet", {Kind::Skip}},
    {"tab", {Kind::Tab}},
    {"tc", {Kind::Skip}},
    {"tcn", {Kind::Skip}},
    {"txe", {Kind::Skip}},
    {"u", {Kind::Unicode}},
    {"uc", {Kind::FallbackCount}},
    {"xe", {Kind::Skip}},
};

constexpr bool wordBefore(const Entry& a, const Entry& b) {
    return a.word < b.word;
}

// Sorted, each word once: what the binary search needs.
static_assert(std::adjacent_find(std::begin(kEntries), std::end(kEntries),
                                 [](const Entry& a, const Entry& b) {
                                     return !wordBefore(a, b);
                                 }) == std::end(kEntries));

} // namespace

RtfKeyword RtfKeyword::find(std::string_view word) {
    const Entry key{word, {}};
    const auto at = std::lower_bound(std::begin(kEntries), std::end(kEntries), key, wordBefore);
    if (at != std::end(kEntries) && at->word == word) {
        return at->keyword;
    }
    return {};
}

} // namespace quorvel
