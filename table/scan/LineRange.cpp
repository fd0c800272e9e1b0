#include "table/scan/LineRange.h"

#include "table/scan/TableBytes.h"

namespace quorvel {

namespace {

constexpr std::size_t Alignment = 64;

} // namespace

void LineRange::read(const TableBytes& bytes, std::uint64_t begin, std::uint64_t end) {
    // The byte before the range tells whether a line begins at its start; a CR at its end
    // needs the byte after it, and the last line its head.
    const std::uint64_t first = begin > 0 ? (begin - 1) & ~std::uint64_t{Alignment - 1} : 0;
    const std::uint64_t last =
        std::min<std::uint64_t>(end + RowFill::MaxLineLength + 1, bytes.size());
    m_used = static_cast<std::size_t>(last - first);
    grow(m_used);
    bytes.read(first, m_block, m_used);
    const std::string_view text(m_block, m_used);
    const auto from = static_cast<std::size_t>(begin - first);
    m_to = static_cast<std::size_t>(end - first);
    m_firstStart = LineSplitter::firstLineStart(text, from);
}

void LineRange::reserve(std::size_t rangeSize) {
    // What read takes at most: up to an alignment's worth before the range, the range, and
    // the head of the line that crosses its end with the byte after it.
    grow(Alignment + rangeSize + RowFill::MaxLineLength + 1);
}

void LineRange::grow(std::size_t size) {
    if (m_capacity >= size) {
        return;
    }
    m_storage = std::make_unique_for_overwrite<char[]>(size + Alignment);
    m_capacity = size;
    const auto address = reinterpret_cast<std::uintptr_t>(m_storage.get());
    m_block = m_storage.get() + ((Alignment - address % Alignment) % Alignment);
}

} // namespace quorvel
