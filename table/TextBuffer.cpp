#include "TextBuffer.h"

#include "LineSplitter.h"

namespace quorvel {

TextBuffer TextBuffer::fromText(std::string text) {
    TextBuffer buffer;
    const std::string_view all(text);
    auto keep = [&](std::string_view line) {
        const auto begin = static_cast<std::size_t>(line.data() - all.data());
        buffer.m_lines.push_back({begin, begin + line.size()});
    };
    LineSplitter::splitAll(all, keep);
    buffer.m_lines.shrink_to_fit();
    buffer.m_text = std::move(text);
    return buffer;
}

std::string_view TextBuffer::line(std::size_t i) const {
    if (i >= m_lines.size()) {
        return {};
    }
    const Bounds& bounds = m_lines[i];
    return std::string_view(m_text).substr(bounds.begin, bounds.end - bounds.begin);
}

void TextBuffer::writeCrLfText(const std::function<void(std::string_view)>& write) const {
    // Short lines are gathered into one piece; a long line goes out as it stands.
    constexpr std::size_t PieceSize = std::size_t{1} << 16;
    std::string piece;
    piece.reserve(PieceSize);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view text = line(i);
        if (piece.size() + text.size() + 2 > PieceSize) {
            if (!piece.empty()) {
                write(piece);
                piece.clear();
            }
            if (text.size() + 2 > PieceSize) {
                write(text);
                write("\r\n");
                continue;
            }
        }
        piece += text;
        piece += "\r\n";
    }
    if (!piece.empty()) {
        write(piece);
    }
}

std::string TextBuffer::toCrLfText() const {
    std::string text;
    writeCrLfText([&](std::string_view piece) { text += piece; });
    return text;
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    m_text.swap(other.m_text);
    m_lines.swap(other.m_lines);
}

} // namespace quorvel
