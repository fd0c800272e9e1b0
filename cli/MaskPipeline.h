#pragma once

#include "table/LineBlock.h"

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace quorvel {

class LineReader;

// Prints LINE<TAB>NAME<TAB>MASK for every line of a table after its title line. The
// calling thread reads blocks of lines, worker threads fill and mask them, and one
// writer thread prints the blocks in the file's order. A fixed number of blocks is in
// flight, so memory stays bounded whatever the file's size.
class MaskPipeline {
public:
    MaskPipeline(LineReader& reader, std::FILE* out, unsigned workerCount);
    MaskPipeline(const MaskPipeline&) = delete;
    MaskPipeline& operator=(const MaskPipeline&) = delete;

    // Throws what reading throws (TableError), or std::bad_alloc. A failed write stops
    // the printing and shows in the stream's error flag.
    void run();

private:
    enum class State { Free, Read, Printable };

    struct Slot {
        State state = State::Free;
        LineBlock block;
        std::string text; // the block's output lines in its first printed bytes
        std::size_t printed = 0;
    };

    void readBlocks();
    void work();
    void write();
    void stopWith(std::exception_ptr error);
    void stopLocked(); // with m_mutex held
    Slot& slotFor(std::size_t sequence) { return m_slots[sequence % m_slots.size()]; }

    LineReader& m_reader;
    std::FILE* m_out;
    unsigned m_workerCount;
    std::vector<Slot> m_slots;

    std::mutex m_mutex;
    // One for each kind of waiter, so that a change wakes only a thread it concerns.
    std::condition_variable m_slotFreed;      // the reader
    std::condition_variable m_blockRead;      // the workers
    std::condition_variable m_blockPrintable; // the writer
    std::size_t m_readCount = 0;              // blocks read so far; block n is in slot n % size
    std::size_t m_nextToWork = 0;
    bool m_readEnded = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
};

} // namespace quorvel
