#include "RowFill.h"

#include <bit>
#include <charconv>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

// The batch command cuts millions of lines of short fields, where a library call per
// field costs more than the cutting itself; so each line is scanned once, sixteen bytes
// at a time where the processor allows, and calls back with the offset of every TAB
// until the callback says stop.
template <class OnTab> void forEachTab(std::string_view text, OnTab onTab) {
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i tabs = _mm_set1_epi8('\t');
    for (; text.size() - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tabs)));
        for (; marks != 0; marks &= marks - 1) {
            if (!onTab(at + static_cast<std::size_t>(std::countr_zero(marks)))) {
                return;
            }
        }
    }
#endif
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
