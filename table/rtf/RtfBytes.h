#pragma once

#include <array>
#include <bit>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

// What the RTF reader tells bytes apart by.
struct RtfBytes {
    static bool isLetter(char c) {
        return static_cast<unsigned char>((static_cast<unsigned char>(c) | 0x20) - 'a') < 26;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // The bytes of plain text read a run at a time: all 7-bit ones but the markup's (a
    // backslash and braces), raw breaks and NUL, which are none, and the TAB, which ends a
    // \uN's fallback.
    static constexpr std::array<bool, 256> RunByte = [] {
        std::array<bool, 256> run{};
        for (int c = 1; c < 0x80; ++c) {
            run[c] = c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n' && c != '\t';
        }
        return run;
    }();

    // Copies to out the run bytes that in begins with, of at most size, sixteen at a time where
    // the processor compares so many at once; out has room for sixteen bytes more than that.
    // Returns how many it copied.
    static std::size_t copyRun(const char* in, std::size_t size, char* out) {
        std::size_t done = 0;
#ifdef __SSE2__
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i open = _mm_set1_epi8('{');
        const __m128i close = _mm_set1_epi8('}');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i nul = _mm_setzero_si128();
        for (; size - done >= 16; done += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), bytes);
            const __m128i markup = _mm_or_si128(
                _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, open)),
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, close), _mm_cmpeq_epi8(bytes, cr))),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, tab)),
                             _mm_cmpeq_epi8(bytes, nul)));
            // 8-bit bytes have their high bit set already.
            const auto stops =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(markup, bytes)));
            if (stops != 0) {
                return done + static_cast<std::size_t>(std::countr_zero(stops));
            }
        }
#endif
        for (; done < size && RunByte[static_cast<unsigned char>(in[done])]; ++done) {
            out[done] = in[done];
        }
        return done;
    }
};

} // namespace quorvel
