#include "LineSplitter.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

std::size_t LineSplitter::findBreak(std::string_view text, std::size_t from) {
#ifdef __SSE2__
    // Sixteen bytes at a time: lines of a table are a few hundred bytes long, too short
    // for two memchr calls per line to pay off.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; text.size() - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (hits != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
        }
    }
#endif
    for (; from < text.size(); ++from) {
        if (text[from] == '\r' || text[from] == '\n') {
            return from;
        }
    }
    return text.size();
}

} // namespace quorvel
