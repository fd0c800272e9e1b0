#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

class CellGrid;
class RowFill;

// The mask of a grid row: bit k is set when cell 3 + k holds anything but the single
// character "0". It is the value BinToInt gives the 33-digit text of columns 35 down to 3
// (a digit 0 for a cell that is "0", else 1), so column 35 gets the weight 2^32 and never
// counts.
std::int32_t RowMask(const CellGrid& grid, int row);
// The same for a line cut by RowFill but not stored in a grid (the batch command).
std::int32_t RowMask(const RowFill& row);

// The value of a text of binary digits, last character least significant. Each
// character counts as its code minus 48, and everything wraps modulo 2^32. "" gives 0.
std::int32_t BinToInt(std::string_view digits);

} // namespace quorvel
