#include "cli/OutputBuffer.h"

#include <charconv>
#include <cstring>

namespace quorvel {

OutputBuffer::OutputBuffer(std::FILE* stream) : m_stream(stream), m_block(Capacity) {}

OutputBuffer::~OutputBuffer() {
    flush();
}

void OutputBuffer::append(std::string_view text) {
    if (text.size() > Capacity - m_used) {
        flush();
        if (text.size() > Capacity) {
            std::fwrite(text.data(), 1, text.size(), m_stream);
            return;
        }
    }
    std::memcpy(m_block.data() + m_used, text.data(), text.size());
    m_used += text.size();
}

void OutputBuffer::append(char c) {
    if (m_used == Capacity) {
        flush();
    }
    m_block[m_used++] = c;
}

void OutputBuffer::appendNumber(std::int32_t value) {
    std::array<char, 12> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    append(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void OutputBuffer::flush() {
    if (m_used > 0) {
        std::fwrite(m_block.data(), 1, m_used, m_stream);
        m_used = 0;
    }
}

} // namespace quorvel
