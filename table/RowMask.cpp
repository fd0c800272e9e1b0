#include "table/RowMask.h"

#include "table/CellGrid.h"
#include "table/RowFill.h"

namespace quorvel {

namespace {

constexpr int FirstMaskCol = 3;
constexpr int LastMaskCol = 35;

// The mask is BinToInt of the 33-digit text of columns 35 down to 3, each digit '0' for
// a cell that is exactly "0" and '1' otherwise. Such a text holds only 0 and 1, so its
// value is the plain bit pattern: column 3 + k gives bit k, and column 35, weighing 2^32,
// wraps away. The bits are set directly, which gives the same number without building the
// text. zeroCells: bit c set when cell c is exactly "0".
std::int32_t maskOfZeroCells(std::uint64_t zeroCells) {
    return static_cast<std::int32_t>(~static_cast<std::uint32_t>(zeroCells >> FirstMaskCol));
}

template <class CellAt> std::int32_t maskOf(CellAt cellAt) {
    std::uint64_t zeroCells = 0;
    for (int col = FirstMaskCol; col < LastMaskCol; ++col) {
        const std::string_view cell = cellAt(col);
        // Without a branch: the cells of a table are "0" or not at random, and a wrong
        // guess costs more than the test. An empty cell reads a stand-in byte instead.
        const char* first = cell.empty() ? "" : cell.data();
        const bool zero = (cell.size() == 1) & (*first == '0');
        zeroCells |= static_cast<std::uint64_t>(zero) << col;
    }
    return maskOfZeroCells(zeroCells);
}

} // namespace

std::int32_t RowMask(const CellGrid& grid, int row) {
    return maskOf([&](int col) -> std::string_view { return grid.cell(col, row); });
}

std::int32_t RowMask(const RowFill& row) {
    // The fill has told the cells that are exactly "0" while it cut them.
    return maskOfZeroCells(row.zeroCells());
}

std::int32_t BinToInt(std::string_view digits) {
    if (digits.empty()) {
        return 0;
    }
    // Unsigned arithmetic wraps as the mask needs; the cast back is modular in C++20.
    auto digitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(digits[i])) - 48u;
    };
    std::uint32_t value = digitAt(digits.size() - 1);
    std::uint32_t weight = 1;
    for (std::size_t i = digits.size() - 1; i-- > 0;) {
        weight *= 2u;
        value += digitAt(i) * weight;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace quorvel
