#include "cli/MaskPipeline.h"

#include "table/LineReader.h"
#include "table/RowFill.h"
#include "table/RowMask.h"

#include <algorithm>
#include <charconv>
#include <thread>

namespace quorvel {

namespace {

// Prints the block's lines into text, which keeps its size from block to block so that
// it is not cleared each time; returns the length printed.
std::size_t printBlock(const LineBlock& block, std::string& text) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < block.lineCount(); ++i) {
        const std::size_t lineIndex = block.firstLine() + i;
        if (lineIndex == 0) {
            continue; // the title line
        }
        const RowFill row(lineIndex, block.line(i));
        const std::string_view number = row.cell(0);
        const std::string_view name = row.cell(1);
        // Two TABs, a mask of at most 11 characters and the LF.
        const std::size_t most = number.size() + name.size() + 14;
        if (text.size() - used < most) {
            text.resize(std::max(2 * text.size(), used + most));
        }
        char* at = text.data() + used;
        at = std::copy(number.begin(), number.end(), at);
        *at++ = '\t';
        at = std::copy(name.begin(), name.end(), at);
        *at++ = '\t';
        at = std::to_chars(at, at + 11, RowMask(row)).ptr;
        *at++ = '\n';
        used = static_cast<std::size_t>(at - text.data());
    }
    return used;
}

} // namespace

MaskPipeline::MaskPipeline(LineReader& reader, std::FILE* out, unsigned workerCount)
    : m_reader(reader), m_out(out), m_workerCount(workerCount > 0 ? workerCount : 1),
      // Enough for every worker to have a block while others wait to be read or printed.
      m_slots(2 * static_cast<std::size_t>(m_workerCount) + 2) {}

void MaskPipeline::run() {
    std::vector<std::thread> threads;
    // Should starting a thread fail, those already running are stopped and joined, so
    // that none outlives the slots it uses.
    struct Joiner {
        MaskPipeline& pipeline;
        std::vector<std::thread>& threads;
        ~Joiner() {
            if (!threads.empty()) {
                pipeline.stopWith(nullptr);
                for (std::thread& thread : threads) {
                    thread.join();
                }
            }
        }
    } joiner{*this, threads};

    threads.emplace_back([this] { write(); });
    for (unsigned i = 0; i < m_workerCount; ++i) {
        threads.emplace_back([this] { work(); });
    }
    try {
        readBlocks();
    } catch (...) {
        stopWith(std::current_exception());
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    threads.clear();
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void MaskPipeline::readBlocks() {
    for (std::size_t sequence = 0;; ++sequence) {
        Slot& slot = slotFor(sequence);
        {
            std::unique_lock lock(m_mutex);
            m_slotFreed.wait(lock, [&] { return m_stopped || slot.state == State::Free; });
            if (m_stopped) {
                return;
            }
        }
        // A free slot belongs to the reader alone until it is marked read.
        const bool more = m_reader.next(slot.block);
        const std::lock_guard lock(m_mutex);
        if (more) {
            slot.state = State::Read;
            m_readCount = sequence + 1;
            m_blockRead.notify_one();
        } else {
            m_readEnded = true;
            m_blockRead.notify_all();
            m_blockPrintable.notify_one();
        }
        if (!more) {
            return;
        }
    }
}

void MaskPipeline::work() {
    try {
        for (;;) {
            std::size_t sequence = 0;
            {
                std::unique_lock lock(m_mutex);
                m_blockRead.wait(
                    lock, [&] { return m_stopped || m_nextToWork < m_readCount || m_readEnded; });
                if (m_stopped || m_nextToWork == m_readCount) {
                    return;
                }
                sequence = m_nextToWork++;
            }
            Slot& slot = slotFor(sequence);
            slot.printed = printBlock(slot.block, slot.text);
            const std::lock_guard lock(m_mutex);
            slot.state = State::Printable;
            m_blockPrintable.notify_one();
        }
    } catch (...) {
        stopWith(std::current_exception());
    }
}

void MaskPipeline::write() {
    for (std::size_t sequence = 0;; ++sequence) {
        Slot& slot = slotFor(sequence);
        {
            std::unique_lock lock(m_mutex);
            m_blockPrintable.wait(lock, [&] {
                return m_stopped || slot.state == State::Printable ||
                       (m_readEnded && sequence == m_readCount);
            });
            if (m_stopped || slot.state != State::Printable) {
                return;
            }
        }
        const bool written = std::fwrite(slot.text.data(), 1, slot.printed, m_out) == slot.printed;
        const std::lock_guard lock(m_mutex);
        slot.state = State::Free;
        if (!written) {
            stopLocked(); // the stream's error flag tells the caller
        }
        m_slotFreed.notify_one();
    }
}

void MaskPipeline::stopWith(std::exception_ptr error) {
    const std::lock_guard lock(m_mutex);
    if (!m_error) {
        m_error = std::move(error);
    }
    stopLocked();
}

void MaskPipeline::stopLocked() {
    m_stopped = true;
    m_slotFreed.notify_all();
    m_blockRead.notify_all();
    m_blockPrintable.notify_all();
}

} // namespace quorvel
