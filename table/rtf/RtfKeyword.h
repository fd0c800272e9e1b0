#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

// What a control word known to the RTF reader does to the text.
struct RtfKeyword {
    enum class Kind : std::uint8_t {
        Unknown,        // formatting and everything else: no text
        ParagraphEnd,   // \par
        LineBreak,      // \line
        SectionEnd,     // \sect
        Tab,            // \tab
        CellEnd,        // \cell, \nestcell (value 1: of a nested table)
        RowEnd,         // \row, \nestrow (value 1: of a nested table)
        RowDefaults,    // \trowd: a row's definition begins, with no cells
        CellBoundary,   // \cellxN: the row's definition has one cell more
        Character,      // \emdash, \lquote, ...: the character in value
        Binary,         // \binN: N bytes of data follow
        Skip,           // a destination that is not the document's text
        DocumentInfo,   // \generator, \title, ...: skipped, also after a star that lacks its
                        // backslash
        ReadStarred,    // a destination marked \* that holds text control words
        FontTable,      // \fonttbl
        Font,           // \fN
        FontCharset,    // \fcharsetN
        FontCodePage,   // \cpgN
        AnsiCodePage,   // \ansicpgN
        CharacterSet,   // \ansi, \mac, \pc, \pca: the code page in value
        DefaultFont,    // \deffN
        Plain,          // \plain: the default character formatting, and so font
        Unicode,        // \uN
        FallbackCount,  // \ucN
        InTable,        // \intbl: the paragraph is in a table's cell
        TableDepth,     // \itapN: the paragraph is in a table N deep, none when N is 0
        ParagraphReset, // \pard: the default paragraph, outside tables
    };

    Kind kind = Kind::Unknown;
    char32_t value = 0;

    // Unknown for a word the reader does not know.
    static RtfKeyword find(std::string_view word);
    // The same for a word whose letters the reader has hashed as it read them: hash is
    // HashStart taken through hashNext for each letter.
    static RtfKeyword find(std::string_view word, std::uint32_t hash);

    // A shift and an exclusive or a letter, which the reader keeps up with as it reads;
    // the table mixes the bits once at the end.
    static constexpr std::uint32_t HashStart = 0;
    static constexpr std::uint32_t hashNext(std::uint32_t hash, char letter) {
        return ((hash << 5) | (hash >> 27)) ^ static_cast<unsigned char>(letter);
    }
};

} // namespace quorvel
