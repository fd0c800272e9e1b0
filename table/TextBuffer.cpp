#include "TextBuffer.h"

#include <cstring>

namespace quorvel {

namespace {

// Offset of the first byte equal to c at or after from, or size when there is none.
std::size_t findByte(const std::string& text, std::size_t from, char c) {
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
               : text.size();
}

} // namespace

TextBuffer TextBuffer::fromText(std::string text) {
    TextBuffer buffer;
    const std::size_t size = text.size();
    // The next CR and the next LF are each found with memchr and kept until passed,
    // so every byte is scanned about twice whatever the breaks are.
    std::size_t nextCr = findByte(text, 0, '\r');
    std::size_t nextLf = findByte(text, 0, '\n');
    std::size_t begin = 0;
    while (begin < size) {
        if (nextCr < begin) {
            nextCr = findByte(text, begin, '\r');
        }
        if (nextLf < begin) {
            nextLf = findByte(text, begin, '\n');
        }
        const std::size_t end = nextCr < nextLf ? nextCr : nextLf;
        buffer.m_lines.push_back({begin, end});
        if (end == size) {
            break;
        }
        begin = end + 1;
        if (text[end] == '\r' && begin < size && text[begin] == '\n') {
            ++begin;
        }
    }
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
