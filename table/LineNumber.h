#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel {

// The decimal text of a line number, counted up one at a time: the batch command numbers
// millions of lines, and for a file of empty lines writing each number out anew costs
// more than all else it does for the line.
class LineNumber {
public:
    explicit LineNumber(std::uint64_t number) {
        // Written at the front, then moved to the end, where a carry has room to its left.
        std::array<char, 20> front{};
        const auto written = std::to_chars(front.data(), front.data() + front.size(), number);
        const auto length = static_cast<std::size_t>(written.ptr - front.data());
        m_begin = m_digits.size() - length;
        std::copy(front.data(), written.ptr, m_digits.data() + m_begin);
    }

    std::string_view text() const {
        return std::string_view(m_digits.data() + m_begin, m_digits.size() - m_begin);
    }

    // One more: the nines at the end turn to zeros and the digit before them goes up.
    void next() {
        std::size_t at = m_digits.size();
        while (at > m_begin && m_digits[at - 1] == '9') {
            m_digits[--at] = '0';
        }
        if (at == m_begin) {
            m_digits[--m_begin] = '1';
        } else {
            ++m_digits[at - 1];
        }
    }

private:
    std::array<char, 21> m_digits{}; // room for every 64-bit number and one more digit
    std::size_t m_begin;
};

} // namespace quorvel
