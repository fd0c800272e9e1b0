#pragma once

#include "cli/ChangeWait.h"
#include "cli/OutputFile.h"
#include "table/WorkerThreads.h"
#include "table/scan/LineRange.h"
#include "table/scan/MaskScan.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace quorvel {

class TableBytes;

// Prints LINE<TAB>NAME<TAB>MASK for every line of a table after its title line. The
// table is cut into ranges of bytes, which workers take in order. For each range a worker
// reads it and scans its lines for their names and masks (MaskScan), which also counts the
// lines; it then adds up the counts of the ranges before it to get the number of its first
// line, and prints its lines into an output block of its own (RowPrinter). When a worker
// completes a block, and no other thread is writing, it writes every complete block that
// is next in order; otherwise it goes on to its next range. No lock is taken on the way:
// a worker waits only for a count it needs, or for a block to be free when the output
// cannot keep up. Only a fixed number of blocks is in use at a time, so memory stays
// bounded whatever the file's size or shape. The calling thread is one of the workers:
// when no other thread can be started, or a worker cannot have its buffers, the others
// print the table, only more slowly.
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
    // read, after all of it was printed, and std::bad_alloc when memory ran out (not one
    // worker could have its buffers, or a block could not grow). False when the output
    // could not be written: the printing stopped there.
    bool run();

private:
    // The states these take, and who moves them on, are in the table at the top of
    // MaskPipeline.cpp.
    struct Block {
        // The range's output, in the first `used` bytes. Sized before printing for the
        // most that the range can print, so that no line has to ask for room; only the
        // pages written to take memory.
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::atomic<std::uint64_t> turn{0};
    };
    struct Count {
        std::atomic<std::uint64_t> state{0};
        std::atomic<std::uint64_t> lines{0};   // the lines that begin in the range
        std::atomic<std::uint64_t> through{0}; // the lines that begin before its end
    };
    static constexpr std::uint64_t Counted = 1;
    static constexpr std::uint64_t Summed = 2; // with Counted
    // A worker's own buffers, made before it takes a range.
    struct Buffers {
        LineRange range;
        std::vector<MaskScan::Row> rows;
    };

    void work();
    // Range k, from reading it to its block marked complete; false when stopped meanwhile.
    bool print(std::size_t k, Buffers& buffers);
    // The three steps of print. Tells the ranges after k how many lines begin in it, then
    // sets first to the index of its first line, from the counts of the ranges before it,
    // and tells that too; false when stopped meanwhile.
    bool publishCount(std::size_t k, std::uint64_t lineCount, std::uint64_t& first);
    // Range k's block, once the range before it in the block has been written; nullptr
    // when stopped meanwhile.
    Block* waitForBlock(std::size_t k);
    // Prints the lines of the range, the first of them line index first, into block.
    void printLines(Block& block, Buffers& buffers, MaskScan::Scanned scanned, std::uint64_t first,
                    std::uint64_t lineCount);
    // The index of range k's first line, summed back from range k - 1; false when
    // stopped meanwhile.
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
