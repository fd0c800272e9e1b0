#include "table/LineSplitter.h"

#include <bit>
#include <cstdint>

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

std::size_t LineSplitter::firstLineStart(std::string_view text, std::size_t from) {
    if (from == 0) {
        return 0;
    }
    if (from > text.size()) {
        return text.size();
    }
    const char before = text[from - 1];
    if (before == '\n') {
        return from;
    }
    if (before == '\r') {
        return from < text.size() && text[from] == '\n' ? from + 1 : from;
    }
    const std::size_t at = findBreak(text, from);
    return at == text.size() ? at : afterBreak(text, at);
}

std::size_t LineSplitter::countLineStarts(std::string_view text, std::size_t from, std::size_t to) {
    if (to <= from) {
        return 0;
    }
    // p begins a line when a break ends at p - 1; position 0 when the text begins a file.
    std::size_t count = from == 0 ? 1 : 0;
    std::size_t q = from == 0 ? 0 : from - 1;
    const std::size_t end = to - 1; // the last p is to - 1, so the last q is to - 2
#ifdef __SSE2__
    // Each q is compared with its own byte and the next one; the hits are summed in byte
    // counters, folded before any of them can overflow.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - q >= 16) {
        __m128i sums = zero;
        for (int round = 0; round < 255 && end - q >= 16; ++round, q += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + q));
            const __m128i next =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + q + 1));
            const __m128i ends =
                _mm_or_si128(_mm_cmpeq_epi8(here, lf),
                             _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
            sums = _mm_sub_epi8(sums, ends);
        }
        const __m128i folded = _mm_sad_epu8(sums, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(folded)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(folded, 8)));
    }
#endif
    for (; q < end; ++q) {
        count += LineSplitter::endsBreak(text, q) ? 1 : 0;
    }
    return count;
}

std::size_t LineSplitter::nthLineStart(std::string_view text, std::size_t from, std::size_t n) {
    if (from == 0) {
        if (text.empty() || n == 0) {
            return 0;
        }
        --n;
    } else if (from > text.size()) {
        return text.size();
    }
    std::size_t q = from == 0 ? 0 : from - 1;
    // A start at p needs p < text.size(), so the last q looked at is text.size() - 2.
    const std::size_t end = text.empty() ? 0 : text.size() - 1;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - q >= 16 && q < end; q += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + q));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + q + 1));
        auto ends = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(here, lf),
                         _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)))));
        const auto found = static_cast<std::size_t>(std::popcount(ends));
        if (n < found) {
            for (; n > 0; --n) {
                ends &= ends - 1;
            }
            return q + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
        }
        n -= found;
    }
#endif
    for (; q < end; ++q) {
        if (endsBreak(text, q)) {
            if (n == 0) {
                return q + 1;
            }
            --n;
        }
    }
    return text.size();
}

} // namespace quorvel
