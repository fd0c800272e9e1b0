// The row fill and the mask on arbitrary lines, each checked against the rules written
// out again here in the plainest way: 37 cuts at the first TAB, pieces 1 to 35 kept, the
// rest in the last cell; bit k set unless cell 3 + k is exactly "0". The batch command's
// scan, which finds a line's name, mask and end without cutting it, is checked on the
// same bytes taken as a text of lines against each line so cut, and the row fill.

#include "table/CellGrid.h"
#include "table/RowFill.h"
#include "table/RowMask.h"
#include "table/scan/MaskScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <span>
#include <string>
#include <vector>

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

    // The batch command's scan, every way the processor has: the text cut into lines at
    // CR LF, CR and LF, each line's name and mask those of its cells, as plainly cut.
    // The text on the heap at its own size, so that a read past it shows.
    const std::vector<char> held(line.begin(), line.end());
    const std::string_view text(held.data(), held.size());
    std::vector<quorvel::MaskScan::Row> rows(4);
    for (const auto way : {quorvel::MaskScan::Way::Baseline, quorvel::MaskScan::Way::Wide,
                           quorvel::MaskScan::Way::WideGathering}) {
        if (!quorvel::MaskScan::has(way)) {
            continue;
        }
        // A few rows at a time, as many as the input says, so that a scan goes on where
        // the last one stopped.
        const std::size_t atOnce = 1 + lineIndex % 4;
        std::size_t begin = 0;
        std::size_t from = 0;
        while (from < text.size()) {
            const quorvel::MaskScan::Scanned scanned = quorvel::MaskScan::scan(
                text, from, text.size(), std::span(rows.data(), atOnce), way);
            check(scanned.rows > 0);
            for (std::size_t i = 0; i < scanned.rows; ++i) {
                const std::size_t lineEnd =
                    std::min(line.find_first_of("\r\n", begin), line.size());
                const auto cells = plainFill(0, line.substr(begin, lineEnd - begin));
                const quorvel::RowFill lineFill(0, text.substr(begin, lineEnd - begin));
                check(rows[i].begin == begin);
                check(rows[i].nameLength == cells[1].size());
                check(static_cast<std::uint32_t>(rows[i].mask) == plainMask(cells));
                check(rows[i].mask == quorvel::RowMask(lineFill));
                begin = lineEnd == line.size()
                            ? lineEnd
                            : lineEnd + (line.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
            }
            check(scanned.next == begin);
            from = scanned.next;
        }
        check(begin == line.size());
    }
    return 0;
}
