#include "table/rtf/RtfReader.h"

#include "table/rtf/RtfBytes.h"
#include "table/rtf/RtfFontTable.h"
#include "table/rtf/RtfGroupState.h"
#include "table/rtf/RtfKeyword.h"
#include "table/rtf/RtfTextOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvel {
namespace {

using Kind = RtfKeyword::Kind;

// Longer control words are consumed but never match a known one.
constexpr std::size_t MaxWordLength = 32;

// Parameters saturate here: no RTF value comes near it, and it cannot overflow.
constexpr std::int64_t NumberLimit = 9'999'999'999;

// The code page of a document that names none: RTF's default character set, \ansi.
constexpr unsigned DefaultCodePage = 1252;

// One pass over the bytes, without recursion, a piece of the document at a time. What a
// group changes and its closing brace gives back (RtfGroupState) is saved only when a
// group changes it, a few bytes a group, so plain nesting, however deep, costs nothing.
// Skipping a destination needs only the depth at which it began, since everything nested
// in it is skipped too.
class RtfReader {
public:
    // Room for a text of expected bytes before its block grows.
    explicit RtfReader(std::size_t expected) { m_out.reserve(expected); }

    // Whether the brace that closes the document has been read.
    bool finished() const { return m_finished; }
    TextBlock take() { return m_out.take(); }

    // Reads the next piece of the document, and returns how much of it was read: all of
    // it when it is the last, else up to a token that may go on in the next piece, whose
    // bytes are to come again at the start of that one.
    std::size_t read(std::string_view piece, bool last) {
        m_in = piece;
        m_last = last;
        // A token that begins this far from the end of the piece is in it whole, but for
        // a control word of as many letters and digits, which tells itself.
        const std::size_t limit =
            last ? piece.size() : piece.size() - std::min(piece.size(), Lookahead);
        // Binary data that the piece before began.
        m_pos = static_cast<std::size_t>(std::min<std::uint64_t>(m_binaryLeft, piece.size()));
        m_binaryLeft -= m_pos;
        while (m_pos < limit && !m_finished && !m_goesOn) {
            step();
        }
        m_goesOn = false;
        return m_finished ? piece.size() : m_pos;
    }

private:
    // Longer than a control word the reader knows, with its parameter, and than any
    // other token.
    static constexpr std::size_t Lookahead = 64;

    // One token: a run of text, a byte, a brace or what follows a backslash.
    void step() {
        const auto first = static_cast<unsigned char>(m_in[m_pos]);
        if (RtfBytes::RunByte[first] || first >= 0x80) {
            readText();
            return;
        }
        const char c = m_in[m_pos++];
        if (c == '\r' || c == '\n' || c == '\0') {
            return; // markup layout, not text
        }
        const bool groupBegins = m_groupBegins;
        m_groupBegins = false;
        if (m_starred && !(c == '\\' && !atEnd() && RtfBytes::isLetter(m_in[m_pos]))) {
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
            m_finished = m_depth == 0; // the outermost group is the document
            break;
        case '\\':
            readControl(groupBegins);
            break;
        default:
            textByte(static_cast<unsigned char>(c));
            break;
        }
    }

    bool atEnd() const { return m_pos >= m_in.size(); }

    // Inside a skipped destination or the font table nothing is text.
    bool hidden() const { return m_skipping || m_fontTableDepth != 0; }

    unsigned codePage() const {
        return m_group.codePage() != 0 ? m_group.codePage() : m_documentCodePage;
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

    // Text: 7-bit characters and 8-bit bytes, a run of them at once where nothing before
    // them decides how they are read, as for most of a document's text.
    void readText() {
        m_groupBegins = false;
        if (m_starred) {
            m_starred = false;
            skipGroup(); // \* before anything but a control word
        }
        if (hidden()) {
            while (!atEnd() && (RtfBytes::RunByte[static_cast<unsigned char>(m_in[m_pos])] ||
                                static_cast<unsigned char>(m_in[m_pos]) >= 0x80)) {
                ++m_pos;
            }
            return;
        }
        if (m_fallbackLeft == 0 && !m_fallbackShown) {
            if (const CodePageTable* table = m_out.plainTable(codePage())) {
                const std::size_t start = m_pos;
                readPlainText(*table);
                if (m_pos != start) {
                    return;
                }
            }
        }
        const auto first = static_cast<unsigned char>(m_in[m_pos]);
        if (RtfBytes::RunByte[first]) {
            readRun();
        } else {
            ++m_pos;
            textByte(first);
        }
    }

    // 7-bit characters and 8-bit ones of a single byte each in the table's code page,
    // written straight into the text: a few instructions a byte.
    void readPlainText(const CodePageTable& table) {
        constexpr std::size_t BlockSize = 4096;
        // Sixteen bytes of text are copied at once, and a character's four.
        constexpr std::size_t Slack = 16;
        std::size_t pos = m_pos;
        while (pos < m_in.size()) {
            std::size_t room = m_out.room();
            if (room < 64 * 3 + Slack) {
                room = m_out.room(BlockSize * 3 + Slack);
            }
            const std::size_t stop =
                pos + std::min({m_in.size() - pos, BlockSize, (room - Slack) / 3});
            char* const begin = m_out.end();
            char* out = begin;
            while (pos < stop) {
                const std::size_t plain = RtfBytes::copyRun(m_in.data() + pos, stop - pos, out);
                pos += plain;
                out += plain;
                if (pos == stop) {
                    break;
                }
                const auto c = static_cast<unsigned char>(m_in[pos]);
                if (RtfBytes::RunByte[c]) {
                    *out++ = static_cast<char>(c);
                    ++pos;
                    continue;
                }
                if (c < 0x80) {
                    break;
                }
                const CodePageTable::Entry& entry = table.single(c);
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
        m_pos = pos;
    }

    // Plain 7-bit text, a run of it at once, of which a \uN's fallback may take the first.
    void readRun() {
        const std::size_t start = m_pos;
        while (!atEnd() && RtfBytes::RunByte[static_cast<unsigned char>(m_in[m_pos])]) {
            ++m_pos;
        }
        std::string_view run = m_in.substr(start, m_pos - start);
        m_fallbackShown = false;
        const std::size_t skipped = std::min<std::size_t>(m_fallbackLeft, run.size());
        m_fallbackLeft = static_cast<std::uint16_t>(m_fallbackLeft - skipped);
        run.remove_prefix(skipped);
        m_out.text(run);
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
        m_group.close(m_depth);
        const bool fontTableEnds = m_fontTableDepth == m_depth;
        --m_depth;
        if (fontTableEnds) {
            m_fontTableDepth = 0;
            m_group.setCodePage(m_depth, m_fonts.codePageOf(m_defaultFont)); // text before any \f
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
        if (RtfBytes::isLetter(c)) {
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
        const int high = RtfBytes::hexValue(m_in[m_pos]);
        const int low = RtfBytes::hexValue(m_in[m_pos + 1]);
        if (high < 0 || low < 0) {
            return;
        }
        m_pos += 2;
        textByte(static_cast<unsigned char>(high * 16 + low));
    }

    void readControlWord() {
        const std::size_t start = m_pos;
        std::size_t pos = m_pos;
        std::uint32_t hash = RtfKeyword::HashStart;
        for (; pos < m_in.size() && RtfBytes::isLetter(m_in[pos]); ++pos) {
            hash = RtfKeyword::hashNext(hash, m_in[pos]);
        }
        m_pos = pos;
        const std::size_t length = pos - start;
        const RtfKeyword keyword = length <= MaxWordLength
                                       ? RtfKeyword::find(m_in.substr(start, length), hash)
                                       : RtfKeyword{};
        const std::int64_t number = readNumber();
        if (wordMayGoOn(m_pos)) {
            m_pos = start - 1; // from its backslash on, with the next piece
            m_goesOn = true;
            return;
        }
        if (!atEnd() && m_in[m_pos] == ' ') {
            ++m_pos; // the delimiter belongs to the word
        }
        if (keyword.kind == Kind::Unknown && !m_starred) {
            return; // formatting, most of a document's words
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

    // Whether the letters and digits of a control word that end at end may go on in the
    // next piece, which alone tells whether they or a parameter's minus sign go on.
    bool wordMayGoOn(std::size_t end) const {
        return !m_last && (end >= m_in.size() || (m_in[end] == '-' && end + 1 >= m_in.size()));
    }

    // The optional signed parameter of a control word; 0 when there is none.
    std::int64_t readNumber() {
        std::size_t pos = m_pos;
        bool negative = false;
        if (pos + 1 < m_in.size() && m_in[pos] == '-' && RtfBytes::isDigit(m_in[pos + 1])) {
            negative = true;
            ++pos;
        }
        std::int64_t value = 0;
        while (pos < m_in.size() && RtfBytes::isDigit(m_in[pos])) {
            value = std::min(value * 10 + (m_in[pos] - '0'), NumberLimit);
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
        if (static_cast<std::uint64_t>(count) > left) {
            m_binaryLeft = static_cast<std::uint64_t>(count) - left; // in the next pieces
        }
        m_pos += std::min(static_cast<std::size_t>(count), left);
    }

    std::string_view m_in; // the piece being read
    std::size_t m_pos = 0;
    bool m_last = false;            // the piece is the document's last
    bool m_goesOn = false;          // a token goes on in the next piece
    bool m_finished = false;        // the document's group has closed
    std::uint64_t m_binaryLeft = 0; // bytes of \binN data still to skip
    std::size_t m_depth = 0;
    bool m_skipping = false;
    std::size_t m_skipDepth = 0;      // depth of the group being skipped
    bool m_groupBegins = false;       // nothing but its brace has been read of the group
    bool m_starred = false;           // a \* waits for the word that names its destination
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

// The document is read a piece of this size at a time, that piece's memory used again.
constexpr std::size_t PieceSize = std::size_t{1} << 20;

} // namespace

TextBlock rtfText(std::string_view rtf) {
    RtfReader reader(rtf.size());
    reader.read(rtf, true);
    return reader.take();
}

TextBlock rtfText(std::uint64_t size, const ReadExactly& read) {
    // Markup makes most documents' text smaller than they are; one of 8-bit characters,
    // each up to three bytes of text, grows its block once or twice, which the document,
    // never held whole, leaves room for.
    RtfReader reader(static_cast<std::size_t>(size));
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(size, PieceSize));
    auto piece = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 1));
    std::size_t held = 0; // bytes of a token carried over from the piece before
    for (std::uint64_t offset = 0; !reader.finished();) {
        const auto more =
            static_cast<std::size_t>(std::min<std::uint64_t>(capacity - held, size - offset));
        read(offset, piece.get() + held, more);
        offset += more;
        held += more;
        const bool last = offset == size;
        const std::size_t used = reader.read(std::string_view(piece.get(), held), last);
        if (last) {
            break;
        }
        held -= used;
        if (held > capacity / 2) {
            // A control word of many letters or digits: the piece grows to hold it whole.
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), piece.get() + used, held);
            piece = std::move(larger);
        } else if (held > 0) {
            std::memmove(piece.get(), piece.get() + used, held);
        }
    }
    return reader.take();
}

} // namespace quorvel
