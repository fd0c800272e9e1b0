#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Where the lines of a text end: CR LF, a lone CR and a lone LF each end one, and a
// break at the very end does not start another line. The text may come in pieces; a CR
// at the end of one piece and an LF at the start of the next are one break. Both the
// loaded text and the batch command's streaming read cut lines through this.
class LineSplitter {
public:
    // afterCr: the text before ended in a CR, so an LF at the very start belongs to it.
    explicit LineSplitter(bool afterCr = false) : m_afterCr(afterCr) {}

    // Calls onLine with every line of text that its break ends, without the break, and
    // returns the length of the unfinished line at the end of text. The next call must
    // be given that rest again at its front, followed by the text after it; its bytes are
    // not scanned twice.
    template <class OnLine> std::size_t cut(std::string_view text, OnLine&& onLine) {
        std::size_t begin = 0;
        if (m_afterCr && !text.empty()) {
            m_afterCr = false;
            begin = text.front() == '\n' ? 1 : 0;
        }
        std::size_t at = begin > m_scanned ? begin : m_scanned;
        for (;;) {
            const std::size_t end = findBreak(text, at);
            if (end == text.size()) {
                break;
            }
            onLine(text.substr(begin, end - begin));
            at = end + 1;
            if (text[end] == '\r') {
                if (at == text.size()) {
                    m_afterCr = true;
                } else if (text[at] == '\n') {
                    ++at;
                }
            }
            begin = at;
        }
        m_scanned = text.size() - begin;
        return m_scanned;
    }

    // At the end of the text: the rest cut left over is a last line without a break.
    template <class OnLine> void finish(std::string_view rest, OnLine&& onLine) {
        if (!rest.empty()) {
            onLine(rest);
        }
        m_scanned = 0;
        m_afterCr = false;
    }

    // Every line of a text given whole.
    template <class OnLine> static void splitAll(std::string_view text, OnLine&& onLine) {
        LineSplitter splitter;
        const std::size_t rest = splitter.cut(text, onLine);
        splitter.finish(text.substr(text.size() - rest), onLine);
    }

    // Whether the text so far ended in a CR whose LF may still come.
    bool afterCr() const { return m_afterCr; }

private:
    // Offset of the first CR or LF at or after from, or text.size() when there is none.
    static std::size_t findBreak(std::string_view text, std::size_t from);

    bool m_afterCr;
    std::size_t m_scanned = 0; // bytes at the front of the rest that hold no break
};

} // namespace quorvel
