#include "table/rtf/RtfKeyword.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
// and contents entries, the document information (with the generator's name), and the
// font, colour, style, list and revision tables. The text a writer puts in for readers without
// lists (\listtext, \pntext) or nested tables (\nonesttables) goes too.
constexpr Entry Entries[] = {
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
    {"author", {Kind::DocumentInfo}},
    {"bin", {Kind::Binary}},
    {"bkmkend", {Kind::Skip}},
    {"bkmkstart", {Kind::Skip}},
    {"bullet", {Kind::Character, 0x2022}},
    {"buptim", {Kind::DocumentInfo}},
    {"category", {Kind::DocumentInfo}},
    {"cell", {Kind::CellEnd}},
    {"cellx", {Kind::CellBoundary}},
    {"colortbl", {Kind::Skip}},
    {"comment", {Kind::DocumentInfo}},
    {"company", {Kind::DocumentInfo}},
    {"cpg", {Kind::FontCodePage}},
    {"creatim", {Kind::DocumentInfo}},
    {"deff", {Kind::DefaultFont}},
    {"do", {Kind::Skip}},
    {"doccomm", {Kind::DocumentInfo}},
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
    {"generator", {Kind::DocumentInfo}},
    {"header", {Kind::Skip}},
    {"headerf", {Kind::Skip}},
    {"headerl", {Kind::Skip}},
    {"headerr", {Kind::Skip}},
    {"hlinkbase", {Kind::DocumentInfo}},
    {"info", {Kind::DocumentInfo}},
    {"intbl", {Kind::InTable}},
    {"itap", {Kind::TableDepth}},
    {"keywords", {Kind::DocumentInfo}},
    {"ldblquote", {Kind::Character, 0x201C}},
    {"line", {Kind::LineBreak}},
    {"listoverridetable", {Kind::Skip}},
    {"listtable", {Kind::Skip}},
    {"listtext", {Kind::Skip}},
    {"lquote", {Kind::Character, 0x2018}},
    {"mac", {Kind::CharacterSet, 10000}},
    {"manager", {Kind::DocumentInfo}},
    {"nestcell", {Kind::CellEnd, 1}},
    {"nestrow", {Kind::RowEnd, 1}},
    {"nesttableprops", {Kind::ReadStarred}},
    {"nonesttables", {Kind::Skip}},
    {"nonshppict", {Kind::Skip}},
    {"object", {Kind::Skip}},
    {"operator", {Kind::DocumentInfo}},
    {"par", {Kind::ParagraphEnd}},
    {"pard", {Kind::ParagraphReset}},
    {"pc", {Kind::CharacterSet, 437}},
    {"pca", {Kind::CharacterSet, 850}},
    {"pict", {Kind::Skip}},
    {"plain", {Kind::Plain}},
    {"pn", {Kind::Skip}},
    {"pntext", {Kind::Skip}},
    {"printim", {Kind::DocumentInfo}},
    {"qmspace", {Kind::Character, 0x2005}},
    {"rdblquote", {Kind::Character, 0x201D}},
    {"revtbl", {Kind::Skip}},
    {"revtim", {Kind::DocumentInfo}},
    {"row", {Kind::RowEnd}},
    {"rquote", {Kind::Character, 0x2019}},
    {"rxe", {Kind::Skip}},
    {"sect", {Kind::SectionEnd}},
    {"shp", {Kind::Skip}},
    {"shprslt", {Kind::Skip}},
    {"stylesheet", {Kind::Skip}},
    {"subject", {Kind::DocumentInfo}},
    {"tab", {Kind::Tab}},
    {"tc", {Kind::Skip}},
    {"tcn", {Kind::Skip}},
    {"title", {Kind::DocumentInfo}},
    {"trowd", {Kind::RowDefaults}},
    {"txe", {Kind::Skip}},
    {"u", {Kind::Unicode}},
    {"uc", {Kind::FallbackCount}},
    {"userprops", {Kind::DocumentInfo}},
    {"xe", {Kind::Skip}},
};

constexpr bool wordBefore(const Entry& a, const Entry& b) {
    return a.word < b.word;
}

// Sorted, each word once: a word is found in one place.
static_assert(std::adjacent_find(std::begin(Entries), std::end(Entries),
                                 [](const Entry& a, const Entry& b) {
                                     return !wordBefore(a, b);
                                 }) == std::end(Entries));

// A document names a control word every few bytes, most of them formatting the reader does
// not know: each is looked up in one probe or two of a hash table built at compile time.
constexpr std::size_t SlotCount = 256;
constexpr std::uint8_t NoEntry = 0xFF;
static_assert(std::size(Entries) < NoEntry && 2 * std::size(Entries) < SlotCount);

constexpr std::uint32_t mixed(std::uint32_t hash) {
    hash *= 0x9E3779B1u;
    return hash ^ (hash >> 24);
}

constexpr std::uint32_t hashOf(std::string_view word) {
    std::uint32_t hash = RtfKeyword::HashStart;
    for (const char c : word) {
        hash = RtfKeyword::hashNext(hash, c);
    }
    return mixed(hash);
}

// A slot holds the entry's hash, so that a word of another hash is passed over without
// comparing its letters.
struct Slot {
    std::uint32_t hash = 0;
    std::uint8_t entry = NoEntry;
};

constexpr std::array<Slot, SlotCount> Slots = [] {
    std::array<Slot, SlotCount> slots;
    slots.fill(Slot{});
    for (std::size_t i = 0; i < std::size(Entries); ++i) {
        const std::uint32_t hash = hashOf(Entries[i].word);
        std::size_t slot = hash % SlotCount;
        while (slots[slot].entry != NoEntry) {
            slot = (slot + 1) % SlotCount;
        }
        slots[slot] = {hash, static_cast<std::uint8_t>(i)};
    }
    return slots;
}();

// Words are a few letters: compared in place rather than by a call.
constexpr bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

RtfKeyword RtfKeyword::find(std::string_view word) {
    std::uint32_t hash = HashStart;
    for (const char c : word) {
        hash = hashNext(hash, c);
    }
    return find(word, hash);
}

RtfKeyword RtfKeyword::find(std::string_view word, std::uint32_t letters) {
    const std::uint32_t hash = mixed(letters);
    for (std::size_t slot = hash % SlotCount;; slot = (slot + 1) % SlotCount) {
        const Slot& at = Slots[slot];
        if (at.entry == NoEntry) {
            return {};
        }
        if (at.hash == hash && sameWord(Entries[at.entry].word, word)) {
            return Entries[at.entry].keyword;
        }
    }
}

} // namespace quorvel
