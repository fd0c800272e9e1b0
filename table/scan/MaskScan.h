#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

// What the batch command prints of each line, found without cutting the line into cells:
// where its first cell ends and its row mask, the same that RowFill and RowMask give for
// the line's first RowFill::MaxLineLength characters. One pass of a stretch of bytes at
// a time (ByteMarks) takes the TABs, the breaks and the TABs that "0" and a TAB follow as
// bit masks; the "0" cells are numbered by the TABs before them, counted, and the pass
// leaves a line once its break is found, and the 33 TABs that the mask reads before it.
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

    // The ways a processor can scan: the baseline every one of its kind has; where it
    // has them, 32 bytes compared at once, the TABs below each "0" counted; the same with
    // all "0"s of a stretch gathered at once, where gathering is fast.
    enum class Way { Baseline, Wide, WideGathering };
    static bool has(Way way);
    static Way fastest();

    // The rows of the lines that begin at from, a line start, and on before to, into
    // rows, as many as fit; to <= text.size(). Found the fastest way the processor has.
    // A line is read to its break, or its first RowFill::MaxLineLength characters and on
    // to the next break in text, or text's end.
    static Scanned scan(std::string_view text, std::size_t from, std::size_t to,
                        std::span<Row> rows);
    static Scanned scan(std::string_view text, std::size_t from, std::size_t to,
                        std::span<Row> rows, Way way);
};

} // namespace quorvel
