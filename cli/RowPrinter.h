#pragma once

#include "cli/LineNumber.h"
#include "table/scan/MaskScan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel {

// Prints the batch command's rows, LINE<TAB>NAME<TAB>MASK<LF>, numbered on one by one.
// Millions of rows are printed, most of them short: the pieces are copied a fixed width
// at a time, past their end, and the mask's digits are all found at once; so the block
// printed into has Slack bytes of room past where the last row ends.
class RowPrinter {
public:
    static constexpr std::size_t Slack = 32;

    // text: what the rows' begin and nameLength point into.
    RowPrinter(std::string_view text, std::uint64_t firstNumber)
        : m_text(text), m_number(firstNumber) {}

    // Prints the row of the next line at at; returns the end of what it printed.
    char* print(const MaskScan::Row& row, char* at) {
        at = m_number.print(at);
        m_number.next();
        *at++ = '\t';
        const char* const name = m_text.data() + row.begin;
        if (row.nameLength <= NameWidth && m_text.size() - row.begin >= NameWidth) {
            std::memcpy(at, name, NameWidth);
        } else {
            std::memcpy(at, name, row.nameLength);
        }
        at += row.nameLength;
        *at++ = '\t';
        at = printMask(row.mask, at);
        *at++ = '\n';
        return at;
    }

    // Passes a line over.
    void skip() { m_number.next(); }

    // The decimal text of mask at at, as std::to_chars writes it; returns its end. 17
    // bytes are written.
    static char* printMask(std::int32_t mask, char* at) {
        static_assert(std::endian::native == std::endian::little);
        const bool negative = mask < 0;
        *at = '-';
        at += negative ? 1 : 0;
        const std::uint32_t value =
            negative ? 0u - static_cast<std::uint32_t>(mask) : static_cast<std::uint32_t>(mask);
        // The ten digits in pairs, leading zeros too: value / 10^8 in fixed point with 57
        // bits after the point, each pair taken off the front by a multiplication by 100.
        // Exact for every 32-bit value. The digits are put together in registers: bytes
        // stored one by one and read back at once would wait for the stores.
        constexpr std::uint64_t FractionBits = (std::uint64_t{1} << 57) - 1;
        std::uint64_t fixed = std::uint64_t{value} * 1441151881u;
        auto pair = [&] {
            std::uint16_t digits;
            std::memcpy(&digits, Pairs + 2 * (fixed >> 57), 2);
            fixed = (fixed & FractionBits) * 100;
            return std::uint64_t{digits};
        };
        std::uint64_t head = pair(); // digits 1 to 8, the first in the lowest byte
        head |= pair() << 16;
        head |= pair() << 32;
        head |= pair() << 48;
        const std::uint64_t tail = pair(); // digits 9 and 10
        const std::size_t length = digitCount(value);
        const auto skipped = static_cast<unsigned>(8 * (10 - length)); // leading zeros' bits
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        if (skipped < 64) {
            first = (head >> skipped) | ((tail << 1) << (63 - skipped));
            second = tail >> skipped;
        } else {
            first = tail >> (skipped - 64);
        }
        std::memcpy(at, &first, 8);
        std::memcpy(at + 8, &second, 8);
        return at + length;
    }

private:
    static constexpr std::size_t NameWidth = 32;

    // How many digits value has, 0 too having one.
    static std::size_t digitCount(std::uint32_t value) {
        value |= 1u; // the same count
        static constexpr std::uint32_t Powers[] = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        // bit_width * log10(2), which is the count or one too many.
        const auto guess = static_cast<std::size_t>((std::bit_width(value | 1u) * 1233) >> 12);
        return guess + (value >= Powers[guess] ? 1 : 0);
    }

    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";

    std::string_view m_text;
    LineNumber m_number;
};

} // namespace quorvel
