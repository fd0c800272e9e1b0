#pragma once

#include "table/rtf/RtfBytes.h"
#include "table/rtf/RtfDocumentState.h"
#include "table/rtf/RtfKeyword.h"
#include "table/rtf/TextBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel {
// For RtfReader.cpp alone, as RtfDocumentState.h is: the classes of both are in an unnamed
// namespace, as they would be in that file, and their functions are defined here. So the
// compiler inlines into the reader's loop every function that runs for a token or a byte,
// which for a class that other files could see it keeps apart.
namespace {

// One pass over the bytes of an RTF document, without recursion, a piece of the document
// at a time: tells its tokens apart (runs of text, single bytes, braces, control words
// with their parameters, control symbols, the data of \binN) and hands each to the
// document's state (RtfDocumentState), which knows what it does to the text. A token that
// may go on past the end of a piece is read again, whole, at the start of the next one.
class RtfScanner {
public:
    // Room for a text of expected bytes before its block grows.
    explicit RtfScanner(std::size_t expected) : m_document(expected) {}

    // Whether the brace that closes the document has been read.
    bool finished() const { return m_finished; }
    TextBlock take() { return m_document.take(); }

    // Reads the next piece of the document, and returns how much of it was read: all of
    // it when it is the last, else up to a token that may go on in the next piece, whose
    // bytes are to come again at the start of that one.
    std::size_t read(std::string_view piece, bool last);

private:
    using Kind = RtfKeyword::Kind;

    // Longer than a control word the reader knows, with its parameter, and than any
    // other token.
    static constexpr std::size_t Lookahead = 64;
    // Longer control words are consumed but never match a known one.
    static constexpr std::size_t MaxWordLength = 32;
    // Parameters saturate here: no RTF value comes near it, and it cannot overflow.
    static constexpr std::int64_t NumberLimit = 9'999'999'999;

    // One token: a run of text, a byte, a brace or what follows a backslash.
    void step();
    bool atEnd() const { return m_pos >= m_in.size(); }
    // Text: 7-bit characters and 8-bit bytes, a run of them at once where nothing before
    // them decides how they are read, as for most of a document's text.
    void readText();
    // After a backslash; groupBegins when it is the first thing in its group.
    void readControl(bool groupBegins);
    // \'hh; an escape without two hex digits is dropped and what follows read as text.
    void readHexByte();
    void readControlWord();
    // The optional signed parameter of a control word; 0 when there is none.
    std::int64_t readNumber();
    // Whether the letters and digits of a control word that end at end may go on in the
    // next piece, which alone tells whether they or a parameter's minus sign go on.
    bool wordMayGoOn(std::size_t end) const {
        return !m_last && (end >= m_in.size() || (m_in[end] == '-' && end + 1 >= m_in.size()));
    }
    void skipBinary(std::int64_t count);

    std::string_view m_in; // the piece being read
    std::size_t m_pos = 0;
    bool m_last = false;            // the piece is the document's last
    bool m_goesOn = false;          // a token goes on in the next piece
    bool m_finished = false;        // the document's group has closed
    std::uint64_t m_binaryLeft = 0; // bytes of \binN data still to skip
    bool m_groupBegins = false;     // nothing but its brace has been read of the group
    bool m_starred = false;         // a \* waits for the word that names its destination
    RtfDocumentState m_document;
};

inline std::size_t RtfScanner::read(std::string_view piece, bool last) {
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

inline void RtfScanner::step() {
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
        m_document.skipGroup(); // \* before anything but a control word
    }
    switch (c) {
    case '{':
        m_document.openGroup();
        m_groupBegins = true;
        break;
    case '}':
        m_finished = m_document.closeGroup();
        break;
    case '\\':
        readControl(groupBegins);
        break;
    default:
        m_document.textByte(static_cast<unsigned char>(c));
        break;
    }
}

inline void RtfScanner::readText() {
    m_groupBegins = false;
    if (m_starred) {
        m_starred = false;
        m_document.skipGroup(); // \* before anything but a control word
    }
    if (m_document.hidden()) {
        while (!atEnd() && (RtfBytes::RunByte[static_cast<unsigned char>(m_in[m_pos])] ||
                            static_cast<unsigned char>(m_in[m_pos]) >= 0x80)) {
            ++m_pos;
        }
        return;
    }
    const std::size_t start = m_pos;
    m_pos = m_document.plainText(m_in, m_pos);
    if (m_pos != start) {
        return;
    }
    const auto first = static_cast<unsigned char>(m_in[m_pos]);
    if (RtfBytes::RunByte[first]) {
        while (!atEnd() && RtfBytes::RunByte[static_cast<unsigned char>(m_in[m_pos])]) {
            ++m_pos;
        }
        m_document.textRun(m_in.substr(start, m_pos - start));
    } else {
        ++m_pos;
        m_document.textByte(first);
    }
}

inline void RtfScanner::readControl(bool groupBegins) {
    if (atEnd()) {
        return;
    }
    const char c = m_in[m_pos];
    if (c != '\'' && c != '\\' && c != '{' && c != '}' && c != '~' && c != '_') {
        m_document.endFallback(); // no text character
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
        m_document.textByte(static_cast<unsigned char>(c));
        break;
    case '*':
        if (groupBegins) {
            m_starred = true; // elsewhere it marks nothing
        }
        break;
    case '\r':
    case '\n':
        m_document.escapedLineBreak();
        break;
    case '~':
        m_document.textByte(' ');
        break;
    case '_':
        m_document.textByte('-');
        break;
    default:
        break; // \- optional hyphen and the rarer symbols carry no text
    }
}

inline void RtfScanner::readHexByte() {
    if (m_in.size() - m_pos < 2) {
        return;
    }
    const int high = RtfBytes::hexValue(m_in[m_pos]);
    const int low = RtfBytes::hexValue(m_in[m_pos + 1]);
    if (high < 0 || low < 0) {
        return;
    }
    m_pos += 2;
    m_document.textByte(static_cast<unsigned char>(high * 16 + low));
}

inline void RtfScanner::readControlWord() {
    const std::size_t start = m_pos;
    std::size_t pos = m_pos;
    std::uint32_t hash = RtfKeyword::HashStart;
    for (; pos < m_in.size() && RtfBytes::isLetter(m_in[pos]); ++pos) {
        hash = RtfKeyword::hashNext(hash, m_in[pos]);
    }
    m_pos = pos;
    const std::size_t length = pos - start;
    const RtfKeyword keyword =
        length <= MaxWordLength ? RtfKeyword::find(m_in.substr(start, length), hash) : RtfKeyword{};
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
            m_document.skipGroup(); // an optional destination the reader does not know
        }
        return;
    }
    if (keyword.kind != Kind::Binary) {
        m_document.controlWord(keyword, number);
    }
}

inline std::int64_t RtfScanner::readNumber() {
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

inline void RtfScanner::skipBinary(std::int64_t count) {
    if (count <= 0) {
        return;
    }
    const std::size_t left = m_in.size() - m_pos;
    if (static_cast<std::uint64_t>(count) > left) {
        m_binaryLeft = static_cast<std::uint64_t>(count) - left; // in the next pieces
    }
    m_pos += std::min(static_cast<std::size_t>(count), left);
}

} // namespace
} // namespace quorvel
