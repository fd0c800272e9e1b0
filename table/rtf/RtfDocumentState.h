#pragma once

#include "table/rtf/CodePageTable.h"
#include "table/rtf/RtfBytes.h"
#include "table/rtf/RtfFontTable.h"
#include "table/rtf/RtfGroupState.h"
#include "table/rtf/RtfKeyword.h"
#include "table/rtf/RtfTextOutput.h"
#include "table/rtf/TextBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel {
// The RTF reader's own, for RtfReader.cpp alone: see RtfScanner.h.
namespace {

// What the tokens of an RTF document do to its text, once RtfScanner has told them apart:
// the groups and the destination the text is in (the document's, a skipped one or the
// font table), the code pages of the fonts and of the document, a \uN's fallback, and
// the action of each control word the reader knows. What a group changes and its closing
// brace gives back (RtfGroupState) is saved only when a group changes it, a few bytes a
// group, so plain nesting, however deep, costs nothing. Skipping a destination needs only
// the depth at which it began, since everything nested in it is skipped too.
class RtfDocumentState {
public:
    // Room for a text of expected bytes before its block grows.
    explicit RtfDocumentState(std::size_t expected) { m_out.reserve(expected); }

    TextBlock take() { return m_out.take(); }

    void openGroup();
    // A closing brace; true when it closes the document's group. One before any group is
    // stray and closes nothing.
    bool closeGroup();
    // The group being read is dropped up to its own closing brace.
    void skipGroup();
    // Inside a skipped destination or the font table nothing is text.
    bool hidden() const { return m_skipping || m_fontTableDepth != 0; }

    // 7-bit characters and 8-bit ones of a single byte each in the current code page, from
    // in[pos] on, written straight into the text: a few instructions a byte. Returns where
    // they end: pos itself where the first byte is none of them, or where what came
    // before decides how it is read (a \uN's fallback, a character begun).
    std::size_t plainText(std::string_view in, std::size_t pos);
    // Plain 7-bit text, a run of it at once, of which a \uN's fallback may take the first.
    void textRun(std::string_view run);
    // A plain or escaped byte of text.
    void textByte(unsigned char byte);
    // A backslash before a raw line break: a paragraph's end.
    void escapedLineBreak() {
        if (!hidden()) {
            m_out.paragraphEnd();
        }
    }
    // Anything but a text character ends a \uN's fallback: a TAB, a line break, a
    // control word, a group or its end. A lacking character whose fallback ends before
    // it began has nothing to stand for it but "?".
    void endFallback();

    // A control word the reader knows, with its parameter, but for \binN, whose data the
    // scanner skips, and for a destination's name after \*.
    void controlWord(RtfKeyword keyword, std::int64_t number);

private:
    using Kind = RtfKeyword::Kind;

    // The code page of a document that names none: RTF's default character set, \ansi.
    static constexpr unsigned DefaultCodePage = 1252;

    unsigned codePage() const {
        return m_group.codePage() != 0 ? m_group.codePage() : m_documentCodePage;
    }
    // A code page that the document or a font names, when it can be read here: 0 if not.
    unsigned readableCodePage(std::int64_t codePage);
    // The text characters after a \uN that stand for it in readers without Unicode: each
    // byte and escape of text counts as one. Where the character was taken they are
    // skipped; where the program's code page lacks it they are shown.
    bool skipsAsFallback();
    // \uN, or a symbol's character when fallbackCount is 0. RTF writes values above
    // 32767 as negative ones.
    void unicodeCharacter(std::int64_t value, std::uint8_t fallbackCount);
    void bodyWord(RtfKeyword keyword, std::int64_t number);
    // Inside the font table: which code page each font's bytes are in.
    void fontTableWord(Kind kind, std::int64_t number);

    std::size_t m_depth = 0;
    bool m_skipping = false;
    std::size_t m_skipDepth = 0;      // depth of the group being skipped
    std::size_t m_fontTableDepth = 0; // depth of the font table's group; 0 outside it
    std::int64_t m_fontEntry = -1;    // the font the font table is defining
    RtfFontTable m_fonts;
    std::int64_t m_defaultFont = 0;
    unsigned m_documentCodePage = DefaultCodePage;
    RtfGroupState m_group;
    std::uint16_t m_fallbackLeft = 0; // fallback characters of a \uN still to skip
    bool m_fallbackShown = false;     // a lacking \uN waits for its fallback to be shown
    RtfTextOutput m_out;
};

// Groups -------------------------------------------------------------------------------

inline void RtfDocumentState::openGroup() {
    endFallback();
    ++m_depth;
}

inline bool RtfDocumentState::closeGroup() {
    endFallback();
    if (m_depth == 0) {
        return false;
    }
    m_out.endCharacter(); // a character does not go on past its group
    if (m_skipping && m_depth == m_skipDepth) {
        m_skipping = false;
    }
    m_group.close(m_depth);
    const bool fontTableEnds = m_fontTableDepth == m_depth;
    --m_depth;
    if (fontTableEnds) {
        m_fontTableDepth = 0;
        m_group.setCodePage(m_depth, m_fonts.codePageOf(m_defaultFont)); // text before any \f
    }
    return m_depth == 0; // the outermost group is the document
}

inline void RtfDocumentState::skipGroup() {
    if (m_depth > 0 && !m_skipping) {
        m_skipping = true;
        m_skipDepth = m_depth;
    }
}

// Text ---------------------------------------------------------------------------------

inline std::size_t RtfDocumentState::plainText(std::string_view in, std::size_t pos) {
    if (m_fallbackLeft != 0 || m_fallbackShown) {
        return pos;
    }
    const CodePageTable* const table = m_out.plainTable(codePage());
    if (table == nullptr) {
        return pos;
    }
    constexpr std::size_t BlockSize = 4096;
    // Sixteen bytes of text are copied at once, and a character's four.
    constexpr std::size_t Slack = 16;
    while (pos < in.size()) {
        std::size_t room = m_out.room();
        if (room < 64 * 3 + Slack) {
            room = m_out.room(BlockSize * 3 + Slack);
        }
        const std::size_t stop = pos + std::min({in.size() - pos, BlockSize, (room - Slack) / 3});
        char* const begin = m_out.end();
        char* out = begin;
        while (pos < stop) {
            const std::size_t plain = RtfBytes::copyRun(in.data() + pos, stop - pos, out);
            pos += plain;
            out += plain;
            if (pos == stop) {
                break;
            }
            const auto c = static_cast<unsigned char>(in[pos]);
            if (RtfBytes::RunByte[c]) {
                *out++ = static_cast<char>(c);
                ++pos;
                continue;
            }
            if (c < 0x80) {
                break;
            }
            const CodePageTable::Entry& entry = table->single(c);
            if (entry.kind != CodePageTable::Kind::Character || entry.size > 3) {
                break;
            }
            std::memcpy(out, entry.bytes, 4);
            out += entry.size;
            ++pos;
        }
        m_out.wrote(static_cast<std::size_t>(out - begin));
        if (pos < stop) {
            break;
        }
    }
    return pos;
}

inline void RtfDocumentState::textRun(std::string_view run) {
    m_fallbackShown = false;
    const std::size_t skipped = std::min<std::size_t>(m_fallbackLeft, run.size());
    m_fallbackLeft = static_cast<std::uint16_t>(m_fallbackLeft - skipped);
    run.remove_prefix(skipped);
    m_out.text(run);
}

inline void RtfDocumentState::textByte(unsigned char byte) {
    if (byte == '\t') {
        endFallback();
    }
    if (hidden() || skipsAsFallback()) {
        return;
    }
    if (byte < 0x80) {
        m_out.text(static_cast<char>(byte));
    } else {
        m_out.codePageByte(byte, codePage());
    }
}

inline bool RtfDocumentState::skipsAsFallback() {
    m_fallbackShown = false;
    if (m_fallbackLeft == 0) {
        return false;
    }
    --m_fallbackLeft;
    return true;
}

inline void RtfDocumentState::endFallback() {
    m_fallbackLeft = 0;
    if (m_fallbackShown) {
        m_fallbackShown = false;
        m_out.missing();
    }
}

inline void RtfDocumentState::unicodeCharacter(std::int64_t value, std::uint8_t fallbackCount) {
    if (value < 0 && value >= -32768) {
        value += 65536;
    }
    const bool taken = value >= 0 && value <= 0xFFFF && m_out.unicode(static_cast<char32_t>(value));
    if (taken) {
        m_fallbackLeft = fallbackCount;
    } else if (fallbackCount == 0) {
        m_out.missing(); // and without a fallback, nothing else stands for it
    } else {
        m_fallbackShown = true;
    }
}

// Control words ------------------------------------------------------------------------

inline unsigned RtfDocumentState::readableCodePage(std::int64_t codePage) {
    if (codePage <= 0 || codePage > 0xFFFF) {
        return 0;
    }
    const auto value = static_cast<unsigned>(codePage);
    return m_out.knows(value) ? value : 0;
}

inline void RtfDocumentState::controlWord(RtfKeyword keyword, std::int64_t number) {
    if (m_skipping) {
        return;
    }
    if (m_fontTableDepth != 0) {
        fontTableWord(keyword.kind, number);
        return;
    }
    bodyWord(keyword, number);
}

inline void RtfDocumentState::bodyWord(RtfKeyword keyword, std::int64_t number) {
    switch (keyword.kind) {
    case Kind::ParagraphEnd:
        m_out.paragraphEnd();
        break;
    case Kind::LineBreak:
        if (m_group.inTable()) {
            m_out.text(' '); // a field holds no line break
        } else {
            m_out.lineBreak();
        }
        break;
    case Kind::InTable:
        m_group.setInTable(m_depth, true);
        break;
    case Kind::TableDepth:
        m_group.setInTable(m_depth, number > 0);
        break;
    case Kind::ParagraphReset:
        m_group.setInTable(m_depth, false);
        break;
    case Kind::SectionEnd:
        m_out.sectionEnd();
        break;
    case Kind::Tab:
        m_out.tab();
        break;
    case Kind::CellEnd:
        m_out.cellEnd();
        break;
    case Kind::RowEnd:
        m_out.rowEnd();
        break;
    case Kind::Character:
        unicodeCharacter(keyword.value, 0);
        break;
    case Kind::Unicode:
        unicodeCharacter(number, m_group.fallbackCount());
        break;
    case Kind::FallbackCount:
        m_group.setFallbackCount(m_depth, number);
        break;
    case Kind::Skip:
        skipGroup();
        break;
    case Kind::FontTable:
        if (m_depth > 0) {
            m_fontTableDepth = m_depth;
            m_fontEntry = -1;
        }
        break;
    case Kind::Font:
        m_group.setCodePage(m_depth, m_fonts.codePageOf(number));
        break;
    case Kind::Plain:
        m_group.setCodePage(m_depth, m_fonts.codePageOf(m_defaultFont));
        break;
    case Kind::DefaultFont:
        m_defaultFont = number;
        break;
    case Kind::AnsiCodePage:
        if (const unsigned page = readableCodePage(number)) {
            m_documentCodePage = page;
        }
        break;
    case Kind::CharacterSet:
        if (const unsigned page = readableCodePage(keyword.value)) {
            m_documentCodePage = page;
        }
        break;
    default:
        break; // formatting; a font table's words mean nothing outside it
    }
}

inline void RtfDocumentState::fontTableWord(Kind kind, std::int64_t number) {
    switch (kind) {
    case Kind::Font:
        m_fontEntry = number;
        m_fonts.define(number, 0);
        break;
    case Kind::FontCharset:
        if (m_fontEntry >= 0) {
            m_fonts.define(m_fontEntry, readableCodePage(RtfFontTable::codePageOfCharset(number)));
        }
        break;
    case Kind::FontCodePage:
        if (const unsigned page = readableCodePage(number); page != 0 && m_fontEntry >= 0) {
            m_fonts.define(m_fontEntry, page);
        }
        break;
    case Kind::Skip:
        skipGroup();
        break;
    default:
        break;
    }
}

} // namespace
} // namespace quorvel
