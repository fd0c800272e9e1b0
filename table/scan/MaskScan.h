#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

// What the batch command prints of each line, found without cutting the line into cells:
// the length of its first cell and its row mask, the same as RowFill and RowMask give for
// the line's first RowFill::MaxLineLength characters. The scan reads the text in one pass,
// a stretch of bytes at a time, and makes three bit masks of each stretch (ByteMarks): its
// TABs, its line breaks, and the TABs followed by "0" and another TAB, each of which
// begins a cell that is exactly "0". The column of such a cell is the number of TABs
// before it on its line.
class MaskScan {
public:
    struct Row {
        std::size_t begin;        // of the line in the text
        std::uint32_t nameLength; // of cell 1, which begins the line
        std::int32_t mask;
    };
    struct Scanned {
        std::size_t rows; // written
        std::size_t next; // where the line after the last of them begins
    };

    // The ways a processor can scan. Baseline: every processor the program is built for
    // has it. Wide: 32 bytes compared at once and the TABs before each "0" cell counted
    // by their bits (AVX2, BMI2, POPCNT). WideGathering: Wide, with the bits of all "0"
    // cells of a stretch gathered at once, where the processor gathers bits fast.
    enum class Way { Baseline, Wide, WideGathering };
    static bool has(Way way);
    static Way fastest();

    // The rows of the lines that begin at from, a line start, and on before to, into
    // rows, as many as fit; to <= text.size(). Found the fastest way the processor has.
    // A line is read to its break, or its first RowFill::MaxLineLength characters and on
    // to the next break in text, or text's end.
    //
    // The second form scans the given way, which must be one that has(way) holds for:
    // on a processor without its instructions it ends the program (an illegal
    // instruction). Check has(way) first, as the tests do for every way.
    static Scanned scan(std::string_view text, std::size_t from, std::size_t to,
                        std::span<Row> rows);
    static Scanned scan(std::string_view text, std::size_t from, std::size_t to,
                        std::span<Row> rows, Way way);
};

} // namespace quorvel
