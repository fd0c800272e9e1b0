#pragma once

#include "cli/ChangeWait.h"
#include "cli/OutputFile.h"
#include "table/WorkerThreads.h"
#include "table/scan/MaskScan.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel {

class LineRange;
class TableBytes;

// Prints LINE<TAB>NAME<TAB>MASK for every line of a table after its title line. The
// table is cut into ranges of bytes that workers take in order: each reads its range,
// scans its lines for their names and masks (MaskScan), which counts them, learns from
// the counts of the ranges before it the number of its first line, and prints its lines
// into an output block of its own (RowPrinter). Whoever completes a block writes, if no
// one else is writing, every complete block next in order at once; the others go on to
// their next range. No lock is taken on the way: a worker waits only for a count it
// needs, or for a block to be free when the output cannot keep up. A fixed number of
// blocks is in use at once, so memory stays bounded whatever the file's size or shape.
// The calling thread is one of the workers: when no thread can be started the table is
// still printed, only more slowly.
class MaskPipeline {
public:
    // Large enough that a range costs little beside its lines, small enough that the
    // range stays in a processor's cache while it is read twice, and that the output of a
    // range of empty lines, many times its size, stays within two megabytes.
    static constexpr std::size_t DefaultRangeSize = std::size_t{1} << 17;
    // The lines a worker scans before it prints them: those of a range of the usual
    // table, of about 190 bytes a line, all at once.
    static constexpr std::size_t RowsAtOnce = 4096;
    // Past this many workers only the memory grows.
    static constexpr unsigned MostWorkers = 16;

    using ThreadStarter = WorkerThreads::Starter;

    MaskPipeline(const TableBytes& bytes, std::FILE* out, unsigned workerCount,
                 std::size_t rangeSize = DefaultRangeSize, ThreadStarter startThread = {});
    MaskPipeline(const MaskPipeline&) = delete;
    MaskPipeline& operator=(const MaskPipeline&) = delete;

    // Throws what reading throws (TableError), also when the file changed while it was
    // read, after all of it was printed. False when the output could not be written: the
    // printing stopped there.
    bool run();

private:
    // A block's turn: 2r while it waits for range r's lines, 2r + 1 once it holds them.
    struct Block {
        // The range's output in its first used bytes. Sized for the most its range can
        // print before it is printed, so that no line asks for room; only the pages
        // written to cost memory.
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::atomic<std::uint64_t> turn{0};
    };
    // What a range tells the ranges after it, for range r in slot r % m_counts.size().
    // state: 0 for no range yet, else (r + 1) * 4, plus Counted once its lines are
    // counted, plus Summed once the number of its first line is known too.
    struct Count {
        std::atomic<std::uint64_t> state{0};
        std::atomic<std::uint64_t> lines{0};   // beginning in the range, once Counted
        std::atomic<std::uint64_t> through{0}; // beginning before its end, once Summed
    };
    static constexpr std::uint64_t Counted = 1;
    static constexpr std::uint64_t Summed = 2; // with Counted

    void work();
    // Returns false when stopped meanwhile.
    bool print(std::size_t k, LineRange& range, std::span<MaskScan::Row> rows);
    // Sets first to the index of range k's first line, from the counts of the ranges
    // before it; false when stopped meanwhile.
    bool firstLineOf(std::size_t k, std::uint64_t& first);
    // Writes the complete blocks next in order, unless another thread is already at it.
    void writeReady();
    void stop();
    void stopWith(std::exception_ptr error);
    Block& blockOf(std::size_t range) { return m_blocks[range % m_blocks.size()]; }
    Count& countOf(std::size_t range) { return m_counts[range % m_counts.size()]; }

    const TableBytes& m_bytes;
    OutputFile m_out;
    unsigned m_workerCount;
    std::size_t m_rangeSize;
    std::size_t m_rangeCount;
    ThreadStarter m_startThread;
    std::vector<Block> m_blocks;
    std::vector<Count> m_counts;
    std::vector<std::string_view> m_pieces; // the writer's, for the blocks it writes at once

    std::atomic<std::size_t> m_nextRange{0};
    std::atomic<std::size_t> m_written{0}; // ranges written so far
    std::atomic<bool> m_writing{false};
    ChangeWait m_countChanged; // a count's state
    ChangeWait m_blockFreed;   // a block's turn
    std::atomic<bool> m_stopped{false};
    bool m_writeFailed = false;
    std::mutex m_errorMutex;
    std::exception_ptr m_error;
};

} // namespace quorvel
