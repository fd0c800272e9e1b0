#include "table/RowFill.h"

#include "table/LineSplitter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

// The TABs, the line breaks and the TABs that "0" and another TAB follow, among up to
// 64 bytes: a bit for each byte.
struct Marks {
    std::uint64_t tabs;
    std::uint64_t breaks;
    std::uint64_t zeroAfter;
};

// The marks are taken in the inner loop of every row: a call for each would cost more
// than the taking.
#if defined(__GNUC__)
#define QUORVEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_ALWAYS_INLINE inline
#endif

// Bytes a stretch is read past its 64: the two after a TAB.
constexpr std::size_t LookAhead = 2;

#ifdef __SSE2__
QUORVEL_ALWAYS_INLINE Marks marksOf16(const char* bytes, int shift) {
    const auto load = [&](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i here = load(0);
    const __m128i tabs = _mm_cmpeq_epi8(here, tab);
    const __m128i zeroAfter =
        _mm_and_si128(tabs, _mm_and_si128(_mm_cmpeq_epi8(load(1), _mm_set1_epi8('0')),
                                          _mm_cmpeq_epi8(load(2), tab)));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('\r')),
                                        _mm_cmpeq_epi8(here, _mm_set1_epi8('\n')));
    auto bits = [&](__m128i marks) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(marks))} << shift;
    };
    return {bits(tabs), bits(breaks), bits(zeroAfter)};
}
#endif

// The marks of 64 bytes from bytes on; 64 + LookAhead of them must be readable.
QUORVEL_ALWAYS_INLINE Marks marksOf64(const char* bytes) {
#ifdef __SSE2__
    const Marks a = marksOf16(bytes, 0);
    const Marks b = marksOf16(bytes + 16, 16);
    const Marks c = marksOf16(bytes + 32, 32);
    const Marks d = marksOf16(bytes + 48, 48);
    return {a.tabs | b.tabs | c.tabs | d.tabs, a.breaks | b.breaks | c.breaks | d.breaks,
            a.zeroAfter | b.zeroAfter | c.zeroAfter | d.zeroAfter};
#else
    Marks marks{0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        const bool tab = bytes[i] == '\t';
        marks.tabs |= std::uint64_t{tab} << i;
        marks.breaks |= std::uint64_t{bytes[i] == '\r' || bytes[i] == '\n'} << i;
        marks.zeroAfter |= std::uint64_t{tab && bytes[i + 1] == '0' && bytes[i + 2] == '\t'} << i;
    }
    return marks;
#endif
}

} // namespace

RowFill::RowFill(std::size_t lineIndex, std::string_view line) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_numberLength = static_cast<std::size_t>(number.ptr - m_number.data());
    cut<false>(line);
}

RowFill::RowFill(std::string_view number, std::string_view text, UpToBreak) {
    m_numberLength = std::min(number.size(), m_number.size());
    std::memcpy(m_number.data(), number.data(), m_numberLength);
    cut<true>(text);
}

// 37 cuts off the front: a cut with no TAB left gives an empty piece and leaves the rest
// as it is. Pieces 36 and 37 are dropped; what remains goes to the last cell.
//
// One pass over the used text, 64 bytes at a time: the TABs and breaks of each stretch
// as bit masks, then the offsets of its TABs taken off the mask one by one. Beside each
// TAB the two bytes after it tell whether the next cell is exactly "0".
template <bool StopAtBreak> void RowFill::cut(std::string_view text) {
    const std::size_t avail = text.size() < MaxLineLength ? text.size() : MaxLineLength;
    const char* const s = text.data();
    m_line = s;
    std::size_t length = avail;
    std::size_t count = 0;
    std::uint64_t zeroAfter = 0; // bit n: the cell after TAB n (from 0) is "0"
    // An empty line, all there is in some files, needs no stretch looked at.
    const bool empty = StopAtBreak && avail > 0 && (s[0] == '\r' || s[0] == '\n');
    if (empty) {
        length = 0;
        m_endedAtBreak = true;
    }
    for (std::size_t at = 0; at < avail && !empty; at += 64) {
        Marks marks{};
        if (avail - at >= 64 + LookAhead) {
            marks = marksOf64(s + at);
        } else {
            // The last stretch is copied out, so that nothing past avail is read: no TAB
            // past it can end a "0".
            char last[64 + LookAhead] = {};
            const std::size_t rest = avail - at < 64 + LookAhead ? avail - at : 64 + LookAhead;
            std::memcpy(last, s + at, rest);
            marks = marksOf64(last);
            if (rest < 64) {
                marks.tabs &= (std::uint64_t{1} << rest) - 1;
                marks.breaks &= (std::uint64_t{1} << rest) - 1;
            }
        }
        bool ended = false;
        if (StopAtBreak && marks.breaks != 0) {
            const auto first = static_cast<unsigned>(std::countr_zero(marks.breaks));
            marks.tabs &= (std::uint64_t{1} << first) - 1; // first < 64
            length = at + first;
            m_endedAtBreak = true;
            ended = true;
        }
        // A TAB before the break cannot be followed by a "0" and a TAB past it.
        for (std::uint64_t tabs = marks.tabs; tabs != 0 && count < TabsUsed; tabs &= tabs - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(tabs));
            m_tabs[count] = static_cast<Offset>(at + bit);
            zeroAfter |= ((marks.zeroAfter >> bit) & 1u) << count;
            ++count;
        }
        if (ended || count == TabsUsed) {
            if (StopAtBreak && !ended) {
                // The TABs are all found, and this stretch holds no break; the rest is
                // looked through for one.
                length = LineSplitter::findBreak(text.substr(0, avail), std::min(at + 64, avail));
                m_endedAtBreak = length < avail;
            }
            break;
        }
    }
    m_lineLength = length;
    const std::size_t lastTab = count;
    m_filled = count < LastCol - 1 ? count : LastCol - 1;
    m_restBegin = lastTab == 0 ? 0 : m_tabs[lastTab - 1] + 1u;
    // TAB n opens cell n + 2; only cells 2 to 35 are pieces that stay in the row.
    m_zeroCells = (zeroAfter << 2) & (((std::uint64_t{1} << 36) - 1) & ~std::uint64_t{3});
}

} // namespace quorvel
