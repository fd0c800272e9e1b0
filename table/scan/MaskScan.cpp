#include "table/scan/MaskScan.h"

#include "table/ByteMarks.h"
#include "table/LineSplitter.h"
#include "table/RowFill.h"

#include <bit>

namespace quorvel {

namespace {

// The TABs that the mask reads: TAB n (from 0) opens cell n + 2, and cells 3 to 34 end at
// TABs 1 to 33.
constexpr std::size_t TabsRead = 33;

// Ways to number the "0" cells of a stretch by the TABs before them. Each adds to zeros
// bit n for TAB n (from count on) that "0" and a TAB follow, and counts the stretch's
// TABs into count, exactly while they are fewer than TabsRead.

// Each TAB taken off the mask in turn.
struct WalkTabs {
    QUORVEL_ALWAYS_INLINE static void add(std::uint64_t& zeros, std::size_t& count,
                                          const ByteMarks& marks) {
        for (std::uint64_t tabs = marks.tabs; tabs != 0 && count < TabsRead; tabs &= tabs - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(tabs));
            zeros |= ((marks.zeroAfter >> bit) & 1u) << count;
            ++count;
        }
    }
};

// Each "0" numbered by the TABs below it, counted.
template <class Marks> struct CountTabs {
    QUORVEL_ALWAYS_INLINE static void add(std::uint64_t& zeros, std::size_t& count,
                                          const ByteMarks& marks) {
        for (std::uint64_t z = marks.zeroAfter; z != 0; z &= z - 1) {
            const std::uint64_t below = (z & (0 - z)) - 1;
            const auto n = count + static_cast<std::size_t>(Marks::count(marks.tabs & below));
            zeros |= std::uint64_t{n < 64} << (n & 63);
        }
        count += static_cast<std::size_t>(Marks::count(marks.tabs));
    }
};

// All "0"s gathered at once by the TABs' mask.
template <class Marks> struct GatherTabs {
    QUORVEL_ALWAYS_INLINE static void add(std::uint64_t& zeros, std::size_t& count,
                                          const ByteMarks& marks) {
        zeros |= Marks::gather(marks.zeroAfter, marks.tabs) << count; // count < TabsRead
        count += static_cast<std::size_t>(Marks::count(marks.tabs));
    }
};

template <class Marks, class Numbering>
QUORVEL_ALWAYS_INLINE MaskScan::Scanned scanLines(std::string_view text, std::size_t from,
                                                  std::size_t to, std::span<MaskScan::Row> rows) {
    const char* const s = text.data();
    std::size_t n = 0;
    std::size_t begin = from;
    for (; begin < to && n < rows.size(); ++n) {
        const char* const line = s + begin;
        if (*line == '\r' || *line == '\n') {
            // An empty line, all there is in some files, needs no stretch looked at.
            rows[n] = {begin, 0, -1};
            begin = LineSplitter::afterBreak(text, begin);
            continue;
        }
        const std::size_t left = text.size() - begin;
        const std::size_t avail = left < RowFill::MaxLineLength ? left : RowFill::MaxLineLength;
        std::uint64_t zeros = 0; // bit n: the cell after TAB n is "0"
        std::size_t count = 0;   // TABs so far
        std::size_t nameLength = 0;
        std::size_t length = avail;
        bool ended = false;
        for (std::size_t at = 0; at < avail; at += ByteMarks::Marked) {
            // The last stretch is copied out, so that nothing past avail is read.
            ByteMarks marks = avail - at >= ByteMarks::Read ? Marks::of(line + at)
                                                            : lastMarksOf(line + at, avail - at);
            if (marks.breaks != 0) {
                const auto first = static_cast<unsigned>(std::countr_zero(marks.breaks));
                const std::uint64_t before = (std::uint64_t{1} << first) - 1;
                // A TAB before the break cannot be followed by a "0" and a TAB past it.
                marks.tabs &= before;
                marks.zeroAfter &= before;
                length = at + first;
                ended = true;
            }
            if (marks.tabs != 0) {
                if (count == 0) {
                    nameLength = at + static_cast<std::size_t>(std::countr_zero(marks.tabs));
                }
                Numbering::add(zeros, count, marks);
            }
            if (ended) {
                break;
            }
            if (count >= TabsRead) {
                // The rest is looked through only for its break.
                const std::size_t past = at + ByteMarks::Marked;
                length = past < avail ? LineSplitter::findBreak(text.substr(0, begin + avail),
                                                                begin + past) -
                                            begin
                                      : avail;
                ended = length < avail;
                break;
            }
        }
        // Bit k of the mask is cell 3 + k, after TAB k + 1.
        rows[n] = {begin, static_cast<std::uint32_t>(nameLength),
                   static_cast<std::int32_t>(~static_cast<std::uint32_t>(zeros >> 1))};
        const std::size_t end = begin + length;
        begin =
            ended ? LineSplitter::afterBreak(text, end) : LineSplitter::firstLineStart(text, end);
    }
    return {n, begin};
}

MaskScan::Scanned scanBaseline(std::string_view text, std::size_t from, std::size_t to,
                               std::span<MaskScan::Row> rows) {
    return scanLines<BaselineMarks, WalkTabs>(text, from, to, rows);
}

bool always() {
    return true;
}

// A way to scan: whether the processor can run it, and whether it is worth it there.
struct WayScan {
    MaskScan::Way way;
    MaskScan::Scanned (*scan)(std::string_view text, std::size_t from, std::size_t to,
                              std::span<MaskScan::Row> rows);
    bool (*runs)();
    bool (*pays)();
};

#ifdef QUORVEL_WIDE_MARKS
// Compiled for the wide instructions with all that they call in this file.
QUORVEL_WIDE_TARGET __attribute__((flatten)) MaskScan::Scanned
scanWide(std::string_view text, std::size_t from, std::size_t to, std::span<MaskScan::Row> rows) {
    return scanLines<WideMarks, CountTabs<WideMarks>>(text, from, to, rows);
}

QUORVEL_WIDE_TARGET __attribute__((flatten)) MaskScan::Scanned
scanWideGathering(std::string_view text, std::size_t from, std::size_t to,
                  std::span<MaskScan::Row> rows) {
    return scanLines<WideMarks, GatherTabs<WideMarks>>(text, from, to, rows);
}

bool gathersFast() {
    return WideMarks::supported() && WideMarks::gathersFast();
}

// Slowest first.
constexpr WayScan Ways[] = {
    {MaskScan::Way::Baseline, scanBaseline, always, always},
    {MaskScan::Way::Wide, scanWide, WideMarks::supported, WideMarks::supported},
    {MaskScan::Way::WideGathering, scanWideGathering, WideMarks::supported, gathersFast},
};
#else
constexpr WayScan Ways[] = {{MaskScan::Way::Baseline, scanBaseline, always, always}};
#endif

const WayScan* find(MaskScan::Way way) {
    for (const WayScan& each : Ways) {
        if (each.way == way) {
            return &each;
        }
    }
    return nullptr;
}

} // namespace

bool MaskScan::has(Way way) {
    const WayScan* found = find(way);
    return found != nullptr && found->runs();
}

MaskScan::Way MaskScan::fastest() {
    Way fastest = Way::Baseline;
    for (const WayScan& each : Ways) {
        if (each.pays()) {
            fastest = each.way;
        }
    }
    return fastest;
}

MaskScan::Scanned MaskScan::scan(std::string_view text, std::size_t from, std::size_t to,
                                 std::span<Row> rows) {
    static const Way way = fastest();
    return scan(text, from, to, rows, way);
}

MaskScan::Scanned MaskScan::scan(std::string_view text, std::size_t from, std::size_t to,
                                 std::span<Row> rows, Way way) {
    const WayScan* found = find(way);
    return (found != nullptr ? found->scan : scanBaseline)(text, from, to, rows);
}

} // namespace quorvel
