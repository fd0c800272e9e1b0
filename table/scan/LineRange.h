#pragma once

#include "table/LineSplitter.h"
#include "table/RowFill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

class TableBytes;

// The lines of a table that begin in a range of its bytes, each as far as its row fill
// reads it: its first RowFill::MaxLineLength bytes. A line that crosses the end of the
// range belongs to this range, one that crosses its start to the range before; so
// ranges cut anywhere give every line of the table once, as Load gives them. Besides its
// own bytes a range reads the one before it and the heads of lines after it, and keeps
// its block from range to range, so that reading allocates nothing once grown.
class LineRange {
public:
    // Reads the lines beginning in [begin, end) of bytes; end <= bytes.size().
    void read(const TableBytes& bytes, std::uint64_t begin, std::uint64_t end);
    // Room for any range of up to rangeSize bytes, so that read allocates nothing; throws
    // std::bad_alloc when it cannot be had.
    void reserve(std::size_t rangeSize);

    // Counted in one pass over the range.
    std::size_t lineCount() const { return countLinesFrom(m_firstStart); }

    // The bytes read, and in them where the range's first line begins and where the
    // range ends: the batch command scans the lines itself (MaskScan).
    std::string_view text() const { return std::string_view(m_block, m_used); }
    std::size_t firstStart() const { return m_firstStart; }
    std::size_t to() const { return m_to; }
    // The lines that begin from the line start from on, before the range's end.
    std::size_t countLinesFrom(std::size_t from) const {
        return from < m_to ? LineSplitter::countLineStarts(text(), from, m_to) : 0;
    }

    // Calls onLine with the used head of every line, in order.
    template <class OnLine> void forEachLine(OnLine&& onLine) const {
        const std::string_view text(m_block, m_used);
        std::size_t begin = m_firstStart;
        while (begin < m_to) {
            const std::string_view head =
                text.substr(0, std::min(begin + RowFill::MaxLineLength, text.size()));
            const std::size_t end = LineSplitter::findBreak(head, begin);
            onLine(head.substr(begin, end - begin));
            // A line longer than its head: the next begins after its break, wherever.
            begin = end < head.size() ? LineSplitter::afterBreak(text, end)
                                      : LineSplitter::firstLineStart(text, end);
        }
    }

private:
    void grow(std::size_t size);

    // Bytes from a little before the range on, read to the same place within a cache
    // line as they have in the file: the system copies them fastest so. Only m_used count.
    std::unique_ptr<char[]> m_storage;
    std::size_t m_capacity = 0;
    char* m_block = nullptr;
    std::size_t m_used = 0;
    std::size_t m_firstStart = 0; // in m_block
    std::size_t m_to = 0;         // the end of the range in m_block
};

} // namespace quorvel
