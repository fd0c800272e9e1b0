#include "RtfReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvel {
namespace {

// Destinations whose text is no part of the document's body.
constexpr std::array<std::string_view, 6> kSkippedDestinations = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object"};

// Longer control words are consumed but never match a known one.
constexpr std::size_t kMaxWordLength = 32;

// Parameters saturate here: no RTF value comes near it, and it cannot overflow.
constexpr std::int64_t kNumberLimit = 9'999'999'999;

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

// One pass over the bytes. Groups are counted, not stacked: the only group state that
// changes the text is whether the group is skipped, and a skipped group skips everything
// nested in it, so the depth at which skipping began is all there is to remember. That
// keeps the state constant however deep or unbalanced hostile input nests.
//
// \ucN needs no state either: the fallback characters that follow \uN are what we keep,
// and they are read like any other text whatever their count.
class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : m_in(rtf) {}

    std::string read() {
        while (!atEnd()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                ++m_depth;
                break;
            case '}':
                if (m_depth == 0) {
                    break; // a stray brace before any group
                }
                if (m_skipping && m_depth == m_skipDepth) {
                    m_skipping = false;
                }
                if (--m_depth == 0) {
                    return std::move(m_out); // the outermost group is the document
                }
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
            case '\0':
                break; // markup layout, not text
            default:
                emit(c);
                break;
            }
        }
        return std::move(m_out);
    }

private:
    bool atEnd() const { return m_pos >= m_in.size(); }

    void emit(char c) {
        if (!m_skipping) {
            m_out.push_back(c);
        }
    }

    void emitLineBreak() {
        emit('\r');
        emit('\n');
    }

    // The group being read is dropped up to its own closing brace.
    void skipGroup() {
        if (m_depth > 0 && !m_skipping) {
            m_skipping = true;
            m_skipDepth = m_depth;
        }
    }

    // After a backslash.
    void readControl() {
        if (atEnd()) {
            return;
        }
        const char c = m_in[m_pos];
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
            emit(c);
            break;
        case '\r':
        case '\n':
            emitLineBreak();
            break;
        case '*':
            skipGroup();
            break;
        case '~':
            emit(' ');
            break;
        case '_':
            emit('-');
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
        emit(static_cast<char>(static_cast<unsigned char>(high * 16 + low)));
    }

    void readControlWord() {
        const std::size_t start = m_pos;
        while (!atEnd() && isLetter(m_in[m_pos])) {
            ++m_pos;
        }
        const std::size_t length = m_pos - start;
        const std::string_view word =
            length <= kMaxWordLength ? m_in.substr(start, length) : std::string_view{};
        const std::int64_t number = readNumber();
        if (!atEnd() && m_in[m_pos] == ' ') {
            ++m_pos; // the delimiter belongs to the word
        }

        if (word == "par" || word == "line") {
            emitLineBreak();
        } else if (word == "tab") {
            emit('\t');
        } else if (word == "bin") {
            skipBinary(number);
        } else if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
                   kSkippedDestinations.end()) {
            skipGroup();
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

    // The data of \binN may hold any byte, braces and backslashes included.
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
    std::size_t m_skipDepth = 0; // depth of the group being skipped
    std::string m_out;
};

} // namespace

bool looksLikeRtf(std::string_view content) {
    return content.starts_with("{\\rtf");
}

std::string rtfToText(std::string_view rtf) {
    return RtfReader(rtf).read();
}

} // namespace quorvel
