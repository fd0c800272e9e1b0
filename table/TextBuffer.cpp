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

std::string TextBuffer::toCrLfText() const {
    std::size_t size = 0;
    for (const Bounds& bounds : m_lines) {
        size += bounds.end - bounds.begin + 2;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += line(i);
        text += "\r\n";
    }
    return text;
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    m_text.swap(other.m_text);
    m_lines.swap(other.m_lines);
}

} // namespace quorvel
