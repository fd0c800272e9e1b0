#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvel {

// The decimal text of a line number, counted up one at a time: the batch command numbers
// millions of lines, and for a file of empty lines writing each number out anew costs
// more than all else it does for the line. The last digit is kept apart, so that the
// others, changed one time in ten, are copied from where they were stored long before.
class LineNumber {
public:
    // Bytes that print writes: every 64-bit number and one more has at most 21 digits.
    static constexpr std::size_t Printed = 24;

    explicit LineNumber(std::uint64_t number) {
        const auto written = std::to_chars(m_digits.data(), m_digits.data() + 20, number);
        m_length = static_cast<std::size_t>(written.ptr - m_digits.data());
        m_last = m_digits[m_length - 1];
    }

    // Writes the number at at, and Printed bytes in all; returns the end of the number.
    char* print(char* at) const {
        std::memcpy(at, m_digits.data(), Printed);
        at[m_length - 1] = m_last;
        return at + m_length;
    }

    // One more: the nines at the end turn to zeros and the digit before them goes up;
    // where all were nines, a 1 goes in front.
    void next() {
        if (m_last != '9') {
            ++m_last;
            return;
        }
        m_last = '0';
        std::size_t at = m_length - 1;
        while (at > 0 && m_digits[at - 1] == '9') {
            m_digits[--at] = '0';
        }
        if (at > 0) {
            ++m_digits[at - 1];
            return;
        }
        m_digits[m_length - 1] = '0';
        m_digits[0] = '1';
        ++m_length;
    }

private:
    std::array<char, Printed> m_digits{}; // the digit at m_length - 1 is m_last's
    std::size_t m_length;
    char m_last;
};

} // namespace quorvel
