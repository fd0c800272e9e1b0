#pragma once

#include "table/WorkerThreads.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

class TableBytes;

// Prints LINE<TAB>NAME<TAB>MASK for every line of a table after its title line. The
// table is cut into ranges of bytes that workers take in order: each reads its range,
// counts its lines, learns from the ranges before it the number of its first line, and
// fills and masks its lines into an output block of its own. Whoever completes the
// block next in order writes it and those after it that are complete, so that no worker
// waits for another's turn. A fixed number of blocks is in use at once, so memory stays
// bounded whatever the file's size or shape. The calling thread is one of the workers:
// when no thread can be started the table is still printed, only more slowly.
class MaskPipeline {
public:
    // Large enough that the workers seldom wait on each other, small enough that the
    // output of a range of empty lines, many times its size, stays within two megabytes.
    static constexpr std::size_t DefaultRangeSize = std::size_t{1} << 17;
    // Past this many workers only the memory grows.
    static constexpr unsigned MostWorkers = 16;

    using ThreadStarter = WorkerThreads::Starter;

    MaskPipeline(const TableBytes& bytes, std::FILE* out, unsigned workerCount,
                 std::size_t rangeSize = DefaultRangeSize, ThreadStarter startThread = {});
    MaskPipeline(const MaskPipeline&) = delete;
    MaskPipeline& operator=(const MaskPipeline&) = delete;

    // Throws what reading throws (TableError), also when the file changed while it was
    // read, after all of it was printed. A failed write stops the printing and shows in
    // the stream's error flag.
    void run();

private:
    struct Block {
        // The range's output in its first used bytes. Sized for the most its range can
        // print before it is printed, so that no line asks for room; only the pages
        // written to cost memory.
        std::unique_ptr<char[]> text;
        std::size_t capacity = 0;
        std::size_t used = 0;
        bool complete = false;
    };

    void work();
    // With lock held on m_mutex: writes the complete blocks next in order, unless another
    // thread is already at it.
    void writeReady(std::unique_lock<std::mutex>& lock);
    void stopWith(std::exception_ptr error);
    Block& blockOf(std::size_t range) { return m_blocks[range % m_blocks.size()]; }

    const TableBytes& m_bytes;
    std::FILE* m_out;
    unsigned m_workerCount;
    std::size_t m_rangeSize;
    std::size_t m_rangeCount;
    ThreadStarter m_startThread;
    std::vector<Block> m_blocks;

    std::mutex m_mutex;
    // The worker of range k waits on m_wake[k % WakeCount] for its block to be free and
    // for its first line's number, so that each change wakes only the worker it concerns;
    // fewer ranges than that are in work at once.
    static constexpr std::size_t WakeCount = 2 * MostWorkers + 8;
    std::condition_variable& wakeOf(std::size_t range) { return m_wake[range % WakeCount]; }
    std::condition_variable m_wake[WakeCount];
    std::size_t m_nextRange = 0;
    // m_firstLine[k]: the index of range k's first line, known for k <= m_chained.
    std::vector<std::uint64_t> m_lineCounts;
    std::vector<bool> m_counted;
    std::vector<std::uint64_t> m_firstLine;
    std::size_t m_chained = 0;
    std::size_t m_written = 0; // ranges written so far
    bool m_writing = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
};

} // namespace quorvel
