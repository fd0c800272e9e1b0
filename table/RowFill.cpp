#include "RowFill.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace quorvel {

namespace {

// The batch command cuts millions of lines of short fields, where a library call per
// field costs more than the cutting itself; so each line is scanned once, eight bytes at
// a time, and calls back with the offset of every TAB until the callback says stop.
template <class OnTab> void forEachTab(std::string_view text, OnTab onTab) {
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t lows = 0x7f7f7f7f7f7f7f7fu;
        constexpr std::uint64_t tabs = 0x0909090909090909u;
        for (; text.size() - at >= 8; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            const std::uint64_t x = word ^ tabs; // a zero byte where a TAB is
            // The high bit of each zero byte, exactly: no carry crosses bytes.
            std::uint64_t marks = ~(((x & lows) + lows) | x | lows);
            for (; marks != 0; marks &= marks - 1) {
                if (!onTab(at + static_cast<std::size_t>(std::countr_zero(marks)) / 8)) {
                    return;
                }
            }
        }
    }
    for (; at < text.size(); ++at) {
        if (text[at] == '\t' && !onTab(at)) {
            return;
        }
    }
}

} // namespace

RowFill::RowFill(std::size_t lineIndex, std::string_view line) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_cells[0] =
        std::string_view(m_number.data(), static_cast<std::size_t>(number.ptr - m_number.data()));

    // 37 cuts off the front: a cut with no TAB left gives an empty piece and leaves the
    // rest as it is. Pieces 36 and 37 are dropped; what remains goes to the last cell.
    const std::string_view used = line.substr(0, MaxLineLength);
    std::size_t cut = 1;
    std::size_t rest = 0; // where the rest begins
    forEachTab(used, [&](std::size_t tab) {
        if (cut <= 35) {
            m_cells[cut] = used.substr(rest, tab - rest);
        }
        rest = tab + 1;
        return ++cut <= 37;
    });
    m_cells[36] = used.substr(rest);
}

} // namespace quorvel
