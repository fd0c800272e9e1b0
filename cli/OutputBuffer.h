#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace quorvel {

// Gathers output in one large block and hands it to the stream a block at a time:
// millions of short lines cost a few hundred writes instead of millions of calls.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* stream);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    // Writes what is left; a failed write shows in the stream's error flag.
    ~OutputBuffer();

    void append(std::string_view text);
    void append(char c);
    void appendNumber(std::int32_t value);

private:
    void flush();

    static constexpr std::size_t Capacity = 1 << 20;

    std::FILE* m_stream;
    std::vector<char> m_block;
    std::size_t m_used = 0;
};

} // namespace quorvel
