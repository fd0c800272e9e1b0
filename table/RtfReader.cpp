#include "RtfReader.h"

#include "RtfFontTable.h"
#include "RtfKeyword.h"
#include "RtfTextOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {
namespace {

using Kind = RtfKeyword::Kind;

// Longer control words are consumed but never match a known one.
constexpr std::size_t kMaxWordLength = 32;

// Parameters saturate here: no RTF value comes near it, and it cannot overflow.
constexpr std::int64_t kNumberLimit = 9'999'999'999;

// The code page of a document that names none: RTF's default character set, \ansi.
constexpr unsigned kDefaultCodePage = 1252;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One pass over the bytes, without recursion. Two things a group changes and its
// closing brace gives back decide the text: the code page of the current font and the
// fallback count of \ucN. They are saved only when a group changes them, a few bytes a
// group, so plain nesting, however deep, costs nothing. Skipping a destination needs
// only the depth at which it began, since everything nested in it is skipped too.
class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : m_in(rtf) {}

    TextBlock read() {
        while (!atEnd()) {
            const char c = m_in[m_pos++];
            if (c == '\r' || c == '\n' || c == '\0') {
                continue; // markup layout, not text
            }
            const bool groupBegins = m_groupBegins;
            m_groupBegins = false;
            if (m_starred && !(c == '\\' && !atEnd() && isLetter(m_in[m_pos]))) {
                m_starred = false;
                skipGroup(); // \* before anything but a control word
            }
            switch (c) {
            case '{':
                endFallback();
                ++m_depth;
                m_groupBegins = true;
                break;
            case '}':
                endFallback();
                if (m_depth == 0) {
                    break; // a stray brace before any group
                }
                closeGroup();
                if (m_depth == 0) {
                    return m_out.take(); // the outermost group is the document
                }
                break;
            case '\\':
                readControl(groupBegins);
                break;
            default:
                textByte(static_cast<unsigned char>(c));
                break;
            }
        }
        return m_out.take();
    }

private:
    // What a group may change and its closing brace gives back.
    struct GroupState {
        std::uint16_t codePage = 0; // of the current font; 0 for the document's
        // Writers give a character's fallback in a few bytes; more than this many are
        // taken as this many, which keeps the state of a group in four bytes.
        static constexpr std::int64_t kMostFallback = 0xFF;
        std::uint8_t fallbackCount = 1;
        bool inTable = false; // the paragraph is in a table's cell
    };
    struct Saved {
        std::uint32_t depth; // the group that changed the state
        GroupState state;    // the state before it did
    };
    static_assert(sizeof(Saved) == 8);

    bool atEnd() const { return m_pos >= m_in.size(); }

    // Inside a skipped destination or the font table nothing is text.
    bool hidden() const { return m_skipping || m_fontTableDepth != 0; }

    unsigned codePage() const {
        return m_state.codePage != 0 ? m_state.codePage : m_documentCodePage;
    }

    // The text characters after a \uN that stand for it in readers without Unicode: each
    // byte and escape of text counts as one. Where the character was taken they are
    // skipped; where the program's code page lacks it they are shown.
    bool skipsAsFallback() {
        m_fallbackShown = false;
        if (m_fallbackLeft == 0) {
            return false;
        }
        --m_fallbackLeft;
        return true;
    }

    // Anything but a text character ends a \uN's fallback: a TAB, a line break, a
    // control word, a group or its end. A lacking character whose fallback ends before
    // it began has nothing to stand for it but "?".
    void endFallback() {
        m_fallbackLeft = 0;
        if (m_fallbackShown) {
            m_fallbackShown = false;
            m_out.missing();
        }
    }

    // A plain or escaped byte of text.
    void textByte(unsigned char byte) {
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

    // The group being read is dropped up to its own closing brace.
    void skipGroup() {
        if (m_depth > 0 && !m_skipping) {
            m_skipping = true;
            m_skipDepth = m_depth;
        }
    }

    void closeGroup() {
        m_out.endCharacter(); // a character does not go on past its group
        if (m_skipping && m_depth == m_skipDepth) {
            m_skipping = false;
        }
        if (!m_saved.empty() && m_saved.back().depth == m_depth) {
            m_state = m_saved.back().state;
            m_saved.pop_back();
        }
        const bool fontTableEnds = m_fontTableDepth == m_depth;
        --m_depth;
        if (fontTableEnds) {
            m_fontTableDepth = 0;
            setCodePage(m_fonts.codePageOf(m_defaultFont)); // text before any \f
        }
    }

    // Groups nested deeper than a saved depth can hold keep their changes until an
    // outer group's close: only a file of gigabytes of braces gets there.
    void saveState() {
        if (m_depth > std::numeric_limits<std::uint32_t>::max()) {
            return;
        }
        const auto depth = static_cast<std::uint32_t>(m_depth);
        if (m_saved.empty() || m_saved.back().depth != depth) {
            m_saved.push_back({depth, m_state});
        }
    }

    void setCodePage(unsigned codePage) {
        if (codePage != m_state.codePage) {
            saveState();
            m_state.codePage = static_cast<std::uint16_t>(codePage);
        }
    }

    void setInTable(bool inTable) {
        if (inTable != m_state.inTable) {
            saveState();
            m_state.inTable = inTable;
        }
    }

    void setFallbackCount(std::int64_t count) {
        const auto clamped =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(count, 0, GroupState::kMostFallback));
        if (clamped != m_state.fallbackCount) {
            saveState();
            m_state.fallbackCount = clamped;
        }
    }

    // A code page that the document or a font names, when it can be read here: 0 if not.
    unsigned readableCodePage(std::int64_t codePage) {
        if (codePage <= 0 || codePage > 0xFFFF) {
            return 0;
        }
        const auto value = static_cast<unsigned>(codePage);
        return m_out.knows(value) ? value : 0;
    }

    // After a backslash; groupBegins when it is the first thing in its group.
    void readControl(bool groupBegins) {
        if (atEnd()) {
            return;
        }
        const char c = m_in[m_pos];
        if (c != '\'' && c != '\\' && c != '{' && c != '}' && c != '~' && c != '_') {
            endFallback(); // no text character
        }
        if (isLetter(c)) {
            readControlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'':
            readHexByte();
            break;
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(c));
            break;
        case '*':
            if (groupBegins) {
                m_starred = true; // elsewhere it marks nothing
            }
            break;
        case '\r':
        case '\n':
            if (!hidden()) {
                m_out.paragraphEnd();
            }
            break;
        case '~':
            textByte(' ');
            break;
        case '_':
            textByte('-');
            break;
        default:
            break; // \- optional hyphen and the rarer symbols carry no text
        }
    }

    // \'hh; an escape without two hex digits is dropped and what follows read as text.
    void readHexByte() {
        if (m_in.size() - m_pos < 2) {
            return;
        }
        const int high = hexValue(m_in[m_pos]);
        const int low = hexValue(m_in[m_pos + 1]);
        if (high < 0 || low < 0) {
            return;
        }
        m_pos += 2;
        textByte(static_cast<unsigned char>(high * 16 + low));
    }

    void readControlWord() {
        const std::size_t start = m_pos;
        while (!atEnd() && isLetter(m_in[m_pos])) {
            ++m_pos;
        }
        const std::size_t length = m_pos - start;
        const RtfKeyword keyword =
            length <= kMaxWordLength ? RtfKeyword::find(m_in.substr(start, length)) : RtfKeyword{};
        const std::int64_t number = readNumber();
        if (!atEnd() && m_in[m_pos] == ' ') {
            ++m_pos; // the delimiter belongs to the word
        }

        if (keyword.kind == Kind::Binary) {
            // Its data may hold any byte, braces and backslashes included, wherever it is.
            skipBinary(number);
        }
        if (m_starred) {
            m_starred = false;
            if (keyword.kind != Kind::ReadStarred) {
                skipGroup(); // an optional destination the reader does not know
            }
            return;
        }
        if (m_skipping || keyword.kind == Kind::Binary) {
            return;
        }
        if (m_fontTableDepth != 0) {
            readFontTableWord(keyword.kind, number);
            return;
        }
        readBodyWord(keyword, number);
    }

    void readBodyWord(RtfKeyword keyword, std::int64_t number) {
        switch (keyword.kind) {
        case Kind::ParagraphEnd:
            m_out.paragraphEnd();
            break;
        case Kind::LineBreak:
            if (m_state.inTable) {
                m_out.text(' '); // a field holds no line break
            } else {
                m_out.lineBreak();
            }
            break;
        case Kind::InTable:
            setInTable(true);
            break;
        case Kind::TableDepth:
            setInTable(number > 0);
            break;
        case Kind::ParagraphReset:
            setInTable(false);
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
            unicodeCharacter(number, m_state.fallbackCount);
            break;
        case Kind::FallbackCount:
            setFallbackCount(number);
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
            setCodePage(m_fonts.codePageOf(number));
            break;
        case Kind::Plain:
            setCodePage(m_fonts.codePageOf(m_defaultFont));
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

    // Inside the font table: which code page each font's bytes are in.
    void readFontTableWord(Kind kind, std::int64_t number) {
        switch (kind) {
        case Kind::Font:
            m_fontEntry = number;
            m_fonts.define(number, 0);
            break;
        case Kind::FontCharset:
            if (m_fontEntry >= 0) {
                m_fonts.define(m_fontEntry,
                               readableCodePage(RtfFontTable::codePageOfCharset(number)));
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

    // \uN, or a symbol's character when fallbackCount is 0. RTF writes values above
    // 32767 as negative ones.
    void unicodeCharacter(std::int64_t value, std::uint8_t fallbackCount) {
        if (value < 0 && value >= -32768) {
            value += 65536;
        }
        const bool taken =
            value >= 0 && value <= 0xFFFF && m_out.unicode(static_cast<char32_t>(value));
        if (taken) {
            m_fallbackLeft = fallbackCount;
        } else if (fallbackCount == 0) {
            m_out.missing(); // and without a fallback, nothing else stands for it
        } else {
            m_fallbackShown = true;
        }
    }

    // The optional signed parameter of a control word; 0 when there is none.
    std::int64_t readNumber() {
        std::size_t pos = m_pos;
        bool negative = false;
        if (pos + 1 < m_in.size() && m_in[pos] == '-' && isDigit(m_in[pos + 1])) {
            negative = true;
            ++pos;
        }
        std::int64_t value = 0;
        while (pos < m_in.size() && isDigit(m_in[pos])) {
            value = std::min(value * 10 + (m_in[pos] - '0'), kNumberLimit);
            ++pos;
        }
        if (pos == m_pos) {
            return 0; // no digits; a '-' without them is text
        }
        m_pos = pos;
        return negative ? -value : value;
    }

    void skipBinary(std::int64_t count) {
        if (count <= 0) {
            return;
        }
        const std::size_t left = m_in.size() - m_pos;
        m_pos += std::min(static_cast<std::size_t>(count), left);
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::size_t m_depth = 0;
    bool m_skipping = false;
    std::size_t m_skipDepth = 0;      // depth of the group being skipped
    bool m_groupBegins = false;       // nothing but its brace has been read of the group
    bool m_starred = false;           // a \* waits for the word that names its destination
    std::size_t m_fontTableDepth = 0; // depth of the font table's group; 0 outside it
    std::int64_t m_fontEntry = -1;    // the font the font table is defining
    RtfFontTable m_fonts;
    std::int64_t m_defaultFont = 0;
    unsigned m_documentCodePage = kDefaultCodePage;
    GroupState m_state;
    std::vector<Saved> m_saved;
    std::uint16_t m_fallbackLeft = 0; // fallback characters of a \uN still to skip
    bool m_fallbackShown = false;     // a lacking \uN waits for its fallback to be shown
    RtfTextOutput m_out;
};

} // namespace

TextBlock rtfText(std::string_view rtf) {
    return RtfReader(rtf).read();
}

} // namespace quorvel
