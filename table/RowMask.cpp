#include "RowMask.h"

#include "CellGrid.h"
#include "RowFill.h"

#include <array>

namespace quorvel {

namespace {

constexpr int FirstMaskCol = 3;
constexpr int LastMaskCol = 35;

template <class CellAt> std::int32_t maskOf(CellAt cellAt) {
    std::array<char, LastMaskCol - FirstMaskCol + 1> digits{};
    // Each new column's digit goes in front of the earlier ones.
    std::size_t front = digits.size();
    for (int col = FirstMaskCol; col <= LastMaskCol; ++col) {
        const std::string_view cell = cellAt(col);
        // Without a branch: the cells of a table are "0" or not at random.
        const bool zero = cell.size() == 1 && cell.front() == '0';
        digits[--front] = static_cast<char>('1' - zero);
    }
    return BinToInt(std::string_view(digits.data(), digits.size()));
}

} // namespace

std::int32_t RowMask(const CellGrid& grid, int row) {
    return maskOf([&](int col) -> std::string_view { return grid.cell(col, row); });
}

std::int32_t RowMask(const RowFill& row) {
    return maskOf([&](int col) { return row.cell(col); });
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
