#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace quorvel {

// The TABs, the line breaks and the TABs that "0" and another TAB follow, in a stretch
// of 62 bytes: a bit for each byte. A stretch reads 64 bytes, so that the two after its
// last TAB are its own. The row fill and the batch command's scan cut lines by these.
struct ByteMarks {
    // Bytes marked by a stretch, and read by it.
    static constexpr std::size_t Marked = 62;
    static constexpr std::size_t Read = 64;

    std::uint64_t tabs;
    std::uint64_t breaks;
    std::uint64_t zeroAfter;

    // From the marks of the TABs, the breaks and the "0"s of 64 bytes.
    static ByteMarks of(std::uint64_t tabs, std::uint64_t breaks, std::uint64_t zeros) {
        constexpr std::uint64_t MarkedBits = (std::uint64_t{1} << Marked) - 1;
        return {tabs & MarkedBits, breaks & MarkedBits,
                tabs & (zeros >> 1) & (tabs >> 2) & MarkedBits};
    }
};

// The marks are taken in the inner loop of every line: a call for each would cost more
// than the taking.
#if defined(__GNUC__)
#define QUORVEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_ALWAYS_INLINE inline
#endif

// The marks as every processor of its kind takes them, sixteen bytes at a time where it
// compares so many at once (every x86-64 does), else byte by byte.
struct BaselineMarks {
    // The stretch at bytes, of which ByteMarks::Read are readable.
    QUORVEL_ALWAYS_INLINE static ByteMarks of(const char* bytes) {
        std::uint64_t tabs = 0;
        std::uint64_t breaks = 0;
        std::uint64_t zeros = 0;
#ifdef __SSE2__
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (int at = 0; at < 64; at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            auto bits = [&](__m128i marks) {
                return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(marks))} << at;
            };
            tabs |= bits(_mm_cmpeq_epi8(here, tab));
            breaks |= bits(_mm_or_si128(_mm_cmpeq_epi8(here, cr), _mm_cmpeq_epi8(here, lf)));
            zeros |= bits(_mm_cmpeq_epi8(here, zero));
        }
#else
        for (int i = 0; i < 64; ++i) {
            tabs |= std::uint64_t{bytes[i] == '\t'} << i;
            breaks |= std::uint64_t{bytes[i] == '\r' || bytes[i] == '\n'} << i;
            zeros |= std::uint64_t{bytes[i] == '0'} << i;
        }
#endif
        return ByteMarks::of(tabs, breaks, zeros);
    }
};

#if defined(__SSE2__) && defined(__GNUC__) && !defined(QUORVEL_BASELINE_ONLY)
// Where the processor has them, 32 bytes compared at once and the instructions that count
// and gather bits (AVX2, BMI2, POPCNT), which the x86-64 every build is for may lack. What
// uses them is compiled for them (QUORVEL_WIDE_TARGET) and called only where supported()
// holds, so that the program still runs on any x86-64.
#define QUORVEL_WIDE_MARKS 1
#define QUORVEL_WIDE_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))
struct WideMarks {
    QUORVEL_WIDE_TARGET static ByteMarks of(const char* bytes) {
        const __m256i tab = _mm256_set1_epi8('\t');
        const __m256i zero = _mm256_set1_epi8('0');
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        return ByteMarks::of(
            bitsOf(_mm256_cmpeq_epi8(low, tab), _mm256_cmpeq_epi8(high, tab)),
            bitsOf(_mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf)),
                   _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf))),
            bitsOf(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(high, zero)));
    }

    // A bit for each byte of two times 32 that is all ones.
    QUORVEL_WIDE_TARGET static std::uint64_t bitsOf(__m256i low, __m256i high) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    }

    QUORVEL_WIDE_TARGET static int count(std::uint64_t bits) { return __builtin_popcountll(bits); }
    // The bits of bits where mask has one, packed from bit 0 on.
    QUORVEL_WIDE_TARGET static std::uint64_t gather(std::uint64_t bits, std::uint64_t mask) {
        return _pext_u64(bits, mask);
    }

    static bool supported() {
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }
    // AMD's processors before Zen 3 gather bits slowly, by microcode.
    static bool gathersFast() {
        return !__builtin_cpu_is("amdfam15h") && !__builtin_cpu_is("amdfam17h");
    }
};
#endif

// The stretch at bytes of which only rest < ByteMarks::Read bytes are readable, copied
// out so that nothing past them is read: no TAB past them can end a "0". Taken the
// baseline way whatever way takes the others: Windows aligns the stack to 16 bytes only,
// and the copy is there for no more.
QUORVEL_ALWAYS_INLINE ByteMarks lastMarksOf(const char* bytes, std::size_t rest) {
    alignas(16) char last[ByteMarks::Read] = {};
    std::memcpy(last, bytes, rest);
    return BaselineMarks::of(last);
}

} // namespace quorvel
