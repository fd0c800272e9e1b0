#include "table/RowFill.h"

#include "table/ByteMarks.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace quorvel {

RowFill::RowFill(std::size_t lineIndex, std::string_view line) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_numberLength = static_cast<std::size_t>(number.ptr - m_number.data());
    cut(line);
}

// The line is cut at a TAB 37 times from its front. Cells 1 to 35 are the first 35
// pieces; a cut that finds no TAB left gives an empty cell and leaves the rest of the line
// as it is. Pieces 36 and 37 are dropped, and what follows the last TAB cut at goes to the
// last cell.
//
// One pass over the used part of the line, a stretch of bytes at a time: the TABs of a
// stretch come as a bit mask, whose set bits are taken lowest first as the TABs' offsets.
// The same marks tell, for each TAB, whether the cell after it is exactly "0".
void RowFill::cut(std::string_view text) {
    const std::size_t avail = text.size() < MaxLineLength ? text.size() : MaxLineLength;
    const char* const s = text.data();
    m_line = s;
    m_lineLength = avail;
    std::size_t count = 0;
    std::uint64_t zeroAfter = 0; // bit n: the cell after TAB n (from 0) is "0"
    for (std::size_t at = 0; at < avail && count < TabsUsed; at += ByteMarks::Marked) {
        // The last stretch is copied out, so that nothing past avail is read.
        const ByteMarks marks = avail - at >= ByteMarks::Read ? BaselineMarks::of(s + at)
                                                              : lastMarksOf(s + at, avail - at);
        for (std::uint64_t tabs = marks.tabs; tabs != 0 && count < TabsUsed; tabs &= tabs - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(tabs));
            m_tabs[count] = static_cast<Offset>(at + bit);
            zeroAfter |= ((marks.zeroAfter >> bit) & 1u) << count;
            ++count;
        }
    }
    const std::size_t lastTab = count;
    m_filled = count < LastCol - 1 ? count : LastCol - 1;
    m_restBegin = lastTab == 0 ? 0 : m_tabs[lastTab - 1] + 1u;
    // TAB n (from 0) begins cell n + 2; of those, cells 2 to 35 are pieces that stay in
    // the row as cut.
    m_zeroCells = (zeroAfter << 2) & (((std::uint64_t{1} << 36) - 1) & ~std::uint64_t{3});
}

} // namespace quorvel
