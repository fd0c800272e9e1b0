#include "RowFill.h"

#include "LineSplitter.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

// The TABs and the line breaks among up to 64 bytes, a bit for each byte.
struct Marks {
    std::uint64_t tabs;
    std::uint64_t breaks;
};

#ifdef __SSE2__
Marks marksOf16(const char* bytes, int shift) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const auto tabs =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))));
    const auto breaks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')))));
    return {std::uint64_t{tabs} << shift, std::uint64_t{breaks} << shift};
}
#endif

// The marks of 64 bytes from bytes on; all 64 must be readable.
Marks marksOf64(const char* bytes) {
#ifdef __SSE2__
    const Marks a = marksOf16(bytes, 0);
    const Marks b = marksOf16(bytes + 16, 16);
    const Marks c = marksOf16(bytes + 32, 32);
    const Marks d = marksOf16(bytes + 48, 48);
    return {a.tabs | b.tabs | c.tabs | d.tabs, a.breaks | b.breaks | c.breaks | d.breaks};
#else
    Marks marks{0, 0};
    for (int i = 0; i < 64; ++i) {
        marks.tabs |= std::uint64_t{bytes[i] == '\t'} << i;
        marks.breaks |= std::uint64_t{bytes[i] == '\r' || bytes[i] == '\n'} << i;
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

RowFill::RowFill(std::size_t lineIndex, std::string_view text, UpToBreak) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_numberLength = static_cast<std::size_t>(number.ptr - m_number.data());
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
    for (std::size_t at = 0; at < avail; at += 64) {
        Marks marks{};
        if (avail - at >= 64) {
            marks = marksOf64(s + at);
        } else {
            // The last stretch is copied out, so that nothing past the text is read.
            char last[64] = {};
            std::memcpy(last, s + at, avail - at);
            marks = marksOf64(last);
            marks.tabs &= (std::uint64_t{1} << (avail - at)) - 1;
            marks.breaks &= (std::uint64_t{1} << (avail - at)) - 1;
        }
        bool ended = false;
        if (StopAtBreak && marks.breaks != 0) {
            const auto first = static_cast<unsigned>(std::countr_zero(marks.breaks));
            marks.tabs &= (std::uint64_t{1} << first) - 1; // first < 64
            length = at + first;
            m_endedAtBreak = true;
            ended = true;
        }
        for (std::uint64_t tabs = marks.tabs; tabs != 0 && count < TabsUsed; tabs &= tabs - 1) {
            const std::size_t offset = at + static_cast<unsigned>(std::countr_zero(tabs));
            m_tabs[count] = static_cast<Offset>(offset);
            // A TAB before the break cannot be followed by a TAB past it, so the two bytes
            // may be read up to avail without knowing where the line ends.
            // Without a branch, as the cells are "0" or not at random: when the two bytes
            // are not both within avail, the TAB itself stands for the first, no "0".
            const bool inside = offset + 2 < avail;
            const std::size_t one = inside ? offset + 1 : offset;
            const std::size_t two = inside ? offset + 2 : offset;
            const unsigned pair = static_cast<unsigned char>(s[one]) |
                                  static_cast<unsigned>(static_cast<unsigned char>(s[two])) << 8;
            zeroAfter |= std::uint64_t{pair == ('0' | '\t' << 8)} << count;
            ++count;
        }
        if (ended || count == TabsUsed) {
            if (StopAtBreak && !ended) {
                // The TABs are all found, and this stretch holds no break; the rest is
                // looked through for one.
                length = LineSplitter::findBreak(text.substr(0, avail), at + 64);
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
