#include "RowFill.h"

#include <bit>
#include <charconv>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

using Offset = RowFill::Offset;
constexpr std::size_t TabsUsed = RowFill::TabsUsed;

// The set bits of a 16-bit mask. std::popcount becomes a library call where the
// processor's own instruction may not be assumed.
std::size_t countBits(std::uint32_t bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0f0fu;
    return (bits + (bits >> 8)) & 0x1fu;
}

// Offsets of the first TABs of text, at least TabsUsed of them when there are that many,
// into tabs, which has room for TabsUsed + 15 more; returns how many were found.
//
// Lines of a table hold short fields at random, so a branch per TAB guesses wrong about
// half the time, and that costs more than the cutting itself. Sixteen bytes are looked at
// at once, and the offsets of their TABs are stored eight at a time whether there are that
// many or not; only the rare run of more than eight TABs in sixteen bytes takes a branch.
std::size_t findTabs(std::string_view text, Offset* tabs) {
    std::size_t count = 0;
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t');
    for (; count < TabsUsed && text.size() - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        auto marks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
        const std::size_t found = countBits(marks);
        // Past the last mark countr_zero gives 32; those offsets lie beyond count.
        for (std::size_t k = 0; k < 8; ++k) {
            tabs[count + k] =
                static_cast<Offset>(at + static_cast<unsigned>(std::countr_zero(marks)));
            marks &= marks - 1;
        }
        if (found > 8) {
            for (std::size_t k = 8; k < 16; ++k) {
                tabs[count + k] =
                    static_cast<Offset>(at + static_cast<unsigned>(std::countr_zero(marks)));
                marks &= marks - 1;
            }
        }
        count += found;
    }
#endif
    for (; count < TabsUsed && at < text.size(); ++at) {
        tabs[count] = static_cast<Offset>(at);
        count += text[at] == '\t' ? 1 : 0;
    }
    return count;
}

} // namespace

RowFill::RowFill(std::size_t lineIndex, std::string_view line) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_numberLength = static_cast<std::size_t>(number.ptr - m_number.data());

    // 37 cuts off the front: a cut with no TAB left gives an empty piece and leaves the
    // rest as it is. Pieces 36 and 37 are dropped; what remains goes to the last cell.
    const std::string_view used = line.substr(0, MaxLineLength);
    m_line = used.data();
    m_lineLength = used.size();
    const std::size_t count = findTabs(used, m_tabs.data());
    const std::size_t lastTab = count < TabsUsed ? count : TabsUsed;
    m_filled = count < LastCol - 1 ? count : LastCol - 1;
    m_restBegin = lastTab == 0 ? 0 : m_tabs[lastTab - 1] + 1u;
}

} // namespace quorvel
