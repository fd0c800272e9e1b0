// The row fill and the mask on arbitrary lines, each checked against the rules written
// out again here in the plainest way: 37 cuts at the first TAB, pieces 1 to 35 kept, the
// rest in the last cell; bit k set unless cell 3 + k is exactly "0". The fill that finds
// its line's end in the same pass is checked against the line cut at its first break.

#include "table/CellGrid.h"
#include "table/RowFill.h"
#include "table/RowMask.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

std::array<std::string, quorvel::CellGrid::ColCount> plainFill(std::size_t lineIndex,
                                                               const std::string& line) {
    std::array<std::string, quorvel::CellGrid::ColCount> cells;
    cells[0] = std::to_string(static_cast<unsigned long long>(lineIndex) + 1);
    std::string rest = line.substr(0, 4096);
    for (std::size_t cut = 1; cut <= 37; ++cut) {
        const std::size_t tab = rest.find('\t');
        std::string piece;
        if (tab != std::string::npos) {
            piece = rest.substr(0, tab);
            rest = rest.substr(tab + 1);
        }
        if (cut <= 35) {
            cells[cut] = piece;
        }
    }
    cells[36] = rest;
    return cells;
}

std::uint32_t plainMask(const std::array<std::string, quorvel::CellGrid::ColCount>& cells) {
    std::uint32_t mask = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (cells[static_cast<std::size_t>(3 + bit)] != "0") {
            mask |= std::uint32_t{1} << bit;
        }
    }
    return mask;
}

// Digits of any byte value, each weighing its code minus 48, modulo 2^32.
std::uint32_t plainBinToInt(const std::string& digits) {
    std::uint32_t value = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = digits.size(); i-- > 0;) {
        value += (static_cast<std::uint32_t>(static_cast<unsigned char>(digits[i])) - 48u) * weight;
        weight *= 2u;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto lineIndex = input.ConsumeIntegral<std::size_t>();
    const std::string digits = input.ConsumeRandomLengthString(64);
    const std::string line = input.ConsumeRemainingBytesAsString();

    check(static_cast<std::uint32_t>(quorvel::BinToInt(digits)) == plainBinToInt(digits));

    const quorvel::RowFill fill(lineIndex, line);
    const auto expected = plainFill(lineIndex, line);
    quorvel::CellGrid grid;
    const int row = static_cast<int>(lineIndex % quorvel::CellGrid::RowCount);
    for (int col = 0; col < quorvel::CellGrid::ColCount; ++col) {
        check(fill.cell(col) == expected[static_cast<std::size_t>(col)]);
        grid.setCell(col, row, std::string(fill.cell(col)));
    }
    const std::uint32_t mask = plainMask(expected);
    check(static_cast<std::uint32_t>(quorvel::RowMask(fill)) == mask);
    check(static_cast<std::uint32_t>(quorvel::RowMask(grid, row)) == mask);

    // The fill that finds its line's end: the same cells as the line cut off at its first
    // CR or LF, and that end told within the first 4096 characters.
    const std::size_t lineEnd = std::min(line.find_first_of("\r\n"), line.size());
    const std::string head = line.substr(0, lineEnd);
    const quorvel::RowFill upToBreak(expected[0], line, quorvel::RowFill::UpToBreak{});
    const auto expectedHead = plainFill(lineIndex, head);
    for (int col = 0; col < quorvel::CellGrid::ColCount; ++col) {
        check(upToBreak.cell(col) == expectedHead[static_cast<std::size_t>(col)]);
    }
    check(static_cast<std::uint32_t>(quorvel::RowMask(upToBreak)) == plainMask(expectedHead));
    check(upToBreak.usedLength() == std::min<std::size_t>(lineEnd, 4096));
    check(upToBreak.endedAtBreak() == (lineEnd < std::min<std::size_t>(line.size(), 4096)));
    return 0;
}
