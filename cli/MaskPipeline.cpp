#include "cli/MaskPipeline.h"

#include "table/LineRange.h"
#include "table/RowFill.h"
#include "table/RowMask.h"
#include "table/TableBytes.h"
#include "table/WorkerThreads.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quorvel {

namespace {

// The most one line can print: its number, its name, two TABs, the mask and the LF.
// The most the lines of a range can print: each its number, two TABs, a mask of at most
// 11 characters and an LF, and their names, which lie apart within the range and the
// head of the line that crosses its end.
std::size_t mostPrinted(std::size_t lineCount, std::uint64_t lastNumber, std::size_t rangeSize) {
    std::size_t digits = 1;
    for (; lastNumber >= 10; lastNumber /= 10) {
        ++digits;
    }
    return lineCount * (digits + 14) + rangeSize + RowFill::MaxLineLength;
}

// Prints one row at out, which has room for it; returns the end of what it printed.
char* printRow(const RowFill& row, char* at) {
    const std::string_view number = row.cell(0);
    const std::string_view name = row.cell(1);
    std::memcpy(at, number.data(), number.size());
    at += number.size();
    *at++ = '\t';
    if (!name.empty()) {
        std::memcpy(at, name.data(), name.size());
        at += name.size();
    }
    *at++ = '\t';
    at = std::to_chars(at, at + 11, RowMask(row)).ptr;
    *at++ = '\n';
    return at;
}

} // namespace

MaskPipeline::MaskPipeline(const TableBytes& bytes, std::FILE* out, unsigned workerCount,
                           std::size_t rangeSize, ThreadStarter startThread)
    : m_bytes(bytes), m_out(out), m_workerCount(std::clamp(workerCount, 1u, MostWorkers)),
      m_rangeSize(std::max<std::size_t>(rangeSize, 1)),
      m_rangeCount(static_cast<std::size_t>((bytes.size() + m_rangeSize - 1) / m_rangeSize)),
      m_startThread(std::move(startThread)),
      // One for every worker to fill and two complete ones waiting for the range before
      // them: a block of empty lines' output is two megabytes.
      m_blocks(static_cast<std::size_t>(m_workerCount) + 2), m_lineCounts(m_rangeCount),
      m_counted(m_rangeCount), m_firstLine(m_rangeCount + 1) {}

void MaskPipeline::run() {
    {
        // Those started and this one do the work, however many the system gave.
        const std::size_t helpers =
            std::min<std::size_t>(m_workerCount - 1, m_rangeCount > 0 ? m_rangeCount - 1 : 0);
        const WorkerThreads threads(
            helpers, [this](std::size_t) { work(); }, m_startThread);
        work();
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    if (!m_stopped) {
        m_bytes.ensureUnchanged();
    }
}

void MaskPipeline::work() {
    try {
        LineRange range;
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(m_mutex);
                if (m_stopped || m_nextRange == m_rangeCount) {
                    return;
                }
                k = m_nextRange++;
                // The block is free once the range that used it before has been written.
                wakeOf(k).wait(lock, [&] { return m_stopped || k - m_written < m_blocks.size(); });
                if (m_stopped) {
                    return;
                }
            }
            const std::uint64_t begin = static_cast<std::uint64_t>(k) * m_rangeSize;
            range.read(m_bytes, begin,
                       std::min<std::uint64_t>(begin + m_rangeSize, m_bytes.size()));
            std::uint64_t lineIndex = 0;
            {
                std::unique_lock lock(m_mutex);
                m_lineCounts[k] = range.lineCount();
                m_counted[k] = true;
                for (; m_chained < m_rangeCount && m_counted[m_chained]; ++m_chained) {
                    m_firstLine[m_chained + 1] = m_firstLine[m_chained] + m_lineCounts[m_chained];
                    if (m_chained + 1 != k) {
                        wakeOf(m_chained + 1).notify_all(); // its first line is known now
                    }
                }
                wakeOf(k).wait(lock, [&] { return m_stopped || m_chained >= k; });
                if (m_stopped) {
                    return;
                }
                lineIndex = m_firstLine[k];
            }
            // The block belongs to this worker alone until it is marked complete.
            Block& block = blockOf(k);
            const std::size_t most =
                mostPrinted(range.lineCount(), lineIndex + range.lineCount(), m_rangeSize);
            if (block.capacity < most) {
                block.text.reset();
                block.text = std::make_unique_for_overwrite<char[]>(most);
                block.capacity = most;
            }
            char* const out = block.text.get();
            char* at = out;
            range.forEachRow(lineIndex, [&](std::uint64_t index, const RowFill& row) {
                if (index != 0) { // line 0 is the title line
                    at = printRow(row, at);
                }
            });
            std::unique_lock lock(m_mutex);
            block.used = static_cast<std::size_t>(at - out);
            block.complete = true;
            writeReady(lock);
        }
    } catch (...) {
        stopWith(std::current_exception());
    }
}

void MaskPipeline::writeReady(std::unique_lock<std::mutex>& lock) {
    if (m_writing) {
        return; // the thread at it will find this block too
    }
    m_writing = true;
    while (!m_stopped && m_written < m_rangeCount && blockOf(m_written).complete) {
        Block& block = blockOf(m_written);
        lock.unlock();
        // Only the one writing thread touches the stream, so it sees the ranges in order.
        const bool written =
            block.used == 0 || std::fwrite(block.text.get(), 1, block.used, m_out) == block.used;
        lock.lock();
        block.complete = false;
        ++m_written;
        // The block may go to the range that many after the one written.
        wakeOf(m_written - 1 + m_blocks.size()).notify_all();
        if (!written) {
            m_stopped = true; // the stream's error flag tells the caller
            for (std::condition_variable& wake : m_wake) {
                wake.notify_all();
            }
        }
    }
    m_writing = false;
}

void MaskPipeline::stopWith(std::exception_ptr error) {
    const std::lock_guard lock(m_mutex);
    if (!m_error) {
        m_error = std::move(error);
    }
    m_stopped = true;
    for (std::condition_variable& wake : m_wake) {
        wake.notify_all();
    }
}

} // namespace quorvel
