#include "TextBuffer.h"

#include "LineSplitter.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

// Hands short pieces to write gathered into blocks of bounded size, long ones as they
// stand, so that a file of empty lines is not written two bytes a call.
class PieceGatherer {
public:
    explicit PieceGatherer(const std::function<void(std::string_view)>& write) : m_write(write) {
        m_block.reserve(BlockSize);
    }
    PieceGatherer(const PieceGatherer&) = delete;
    PieceGatherer& operator=(const PieceGatherer&) = delete;

    void add(std::string_view piece) {
        if (piece.size() >= BlockSize / 4) {
            flush();
            m_write(piece);
            return;
        }
        if (m_block.size() + piece.size() > BlockSize) {
            flush();
        }
        m_block.append(piece);
    }

    void flush() {
        if (!m_block.empty()) {
            m_write(m_block);
            m_block.clear();
        }
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    const std::function<void(std::string_view)>& m_write;
    std::string m_block;
};

} // namespace

TextBuffer TextBuffer::fromText(std::string text) {
    TextBuffer buffer;
    const std::string_view all(text);
    const std::size_t stretches = (all.size() + Stretch - 1) / Stretch;
    buffer.m_startsBefore.resize(stretches + 1);
    std::uint64_t count = 0;
    for (std::size_t k = 0; k < stretches; ++k) {
        buffer.m_startsBefore[k] = count;
        const std::size_t begin = k * Stretch;
        count += LineSplitter::countLineStarts(all, begin, std::min(begin + Stretch, all.size()));
    }
    buffer.m_startsBefore[stretches] = count;
    buffer.m_lineCount = static_cast<std::size_t>(count);
    buffer.m_text = std::move(text);
    return buffer;
}

std::string_view TextBuffer::line(std::size_t i, std::size_t most) const {
    if (i >= m_lineCount) {
        return {};
    }
    // The last stretch that has no more than i lines before it holds the start of line i.
    const auto after = std::upper_bound(m_startsBefore.begin(), m_startsBefore.end(),
                                        static_cast<std::uint64_t>(i));
    const auto stretch = static_cast<std::size_t>(after - m_startsBefore.begin()) - 1;
    const std::string_view text(m_text);
    const std::size_t begin = LineSplitter::nthLineStart(
        text, stretch * Stretch, i - static_cast<std::size_t>(m_startsBefore[stretch]));
    const std::string_view head = text.substr(0, begin + std::min(most, text.size() - begin));
    return head.substr(begin, LineSplitter::findBreak(head, begin) - begin);
}

void TextBuffer::writeCrLfText(const std::function<void(std::string_view)>& write) const {
    // A run of lines that end in CR LF is already in the saved form; it ends where a line
    // ends otherwise (a lone CR or LF, or no break at the end), and there CR LF is put.
    const std::string_view text(m_text);
    PieceGatherer out(write);
    std::size_t run = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = LineSplitter::findBreak(text, at);
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            at = end + 2;
            continue;
        }
        out.add(text.substr(run, end - run));
        out.add("\r\n");
        at = end == text.size() ? end : end + 1;
        run = at;
    }
    if (run < text.size()) {
        out.add(text.substr(run));
    }
    out.flush();
}

std::string TextBuffer::toCrLfText() const {
    std::string text;
    writeCrLfText([&](std::string_view piece) { text += piece; });
    return text;
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    m_text.swap(other.m_text);
    m_startsBefore.swap(other.m_startsBefore);
    std::swap(m_lineCount, other.m_lineCount);
}

} // namespace quorvel
