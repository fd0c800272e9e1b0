#include "cli/MaskPipeline.h"

#include "cli/RowPrinter.h"
#include "table/RowFill.h"
#include "table/scan/LineRange.h"
#include "table/scan/MaskScan.h"
#include "table/scan/TableBytes.h"

#include <algorithm>
#include <new>
#include <span>

// How the workers hand work on, in one table. Range r's count lives in the slot
// r % m_counts.size(), its output in the block r % m_blocks.size(); tag(r) is (r + 1) * 4.
//
//   word            value                   meaning                       set by
//   Count::state    0                       no range has used the slot    (start)
//                   tag(r)                  range r has the slot; its     r's worker
//                                           lines are not counted yet
//                   tag(r) | Counted        lines: those of range r       r's worker
//                   tag(r) | Counted|Summed through: the lines before     r's worker
//                                           range r's end
//   Block::turn     2r                      free for range r: the ranges  the writer
//                                           before it in the block are    (or the start,
//                                           written                       for r < blocks)
//                   2r + 1                  range r's output is complete  r's worker
//   both            | StopBit               stopped: no one waits on      stop()
//                                           them any more
//   m_writing       true                    a thread writes the complete  writeReady()
//                                           blocks next in order
//   m_written       n                       ranges 0 to n - 1 are written the writer
//
// A worker waits for the states of the ranges before its own until it has its first line
// (m_countChanged), and for its block's turn (m_blockFreed); whoever moves a state on
// wakes its waiters. A count's slot goes to a later range once its range is written: a
// worker whose look back finds a slot it needs taken over begins it anew (firstLineOf).

namespace quorvel {

namespace {

// Set in every turn and state by a stop, so that none of them is taken for a range's.
constexpr std::uint64_t StopBit = std::uint64_t{1} << 63;

// A count's state: the range it is of, in bits 2 on, and what is known of it below.
std::uint64_t tagOf(std::size_t range) {
    return (static_cast<std::uint64_t>(range) + 1) << 2;
}
std::uint64_t rangeTag(std::uint64_t state) {
    return state & ~(StopBit | 3u);
}

// The most the lines of a range can print: each its number, two TABs, a mask of at most
// 11 characters and an LF, and their names, which lie apart within the range and the
// head of the line that crosses its end; and the room the printer needs past them.
std::size_t mostPrinted(std::size_t lineCount, std::uint64_t lastNumber, std::size_t rangeSize) {
    std::size_t digits = 1;
    for (; lastNumber >= 10; lastNumber /= 10) {
        ++digits;
    }
    return lineCount * (digits + 14) + rangeSize + RowFill::MaxLineLength + RowPrinter::Slack;
}

} // namespace

MaskPipeline::MaskPipeline(const TableBytes& bytes, std::FILE* out, unsigned workerCount,
                           std::size_t rangeSize, ThreadStarter startThread)
    : m_bytes(bytes), m_out(out), m_workerCount(std::clamp(workerCount, 1u, MostWorkers)),
      m_rangeSize(std::max<std::size_t>(rangeSize, 1)),
      m_rangeCount(static_cast<std::size_t>((bytes.size() + m_rangeSize - 1) / m_rangeSize)),
      m_startThread(std::move(startThread)),
      // One for every worker to fill and eight complete ones waiting for a range before
      // them: a block of empty lines' output is two megabytes.
      m_blocks(static_cast<std::size_t>(m_workerCount) + 8),
      // The ranges taken but not yet written are fewer than the blocks and the workers:
      // a range's count is not overwritten while a later range may still look it up.
      m_counts(m_blocks.size() + m_workerCount + 2), m_pieces(m_blocks.size()) {
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i].turn.store(2 * i, std::memory_order_relaxed);
    }
}

bool MaskPipeline::run() {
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
    if (m_writeFailed) {
        return false;
    }
    if (m_written.load() < m_rangeCount) {
        throw std::bad_alloc(); // not one worker could have its buffers
    }
    m_bytes.ensureUnchanged();
    return true;
}

void MaskPipeline::work() {
    // A worker that cannot have its buffers (an address-space limit that the threads
    // started before it filled) takes no range: the others print them.
    Buffers buffers;
    try {
        buffers.range.reserve(m_rangeSize);
        buffers.rows.resize(RowsAtOnce);
    } catch (const std::bad_alloc&) {
        return;
    }
    try {
        while (!m_stopped.load(std::memory_order_relaxed)) {
            const std::size_t k = m_nextRange.fetch_add(1, std::memory_order_relaxed);
            if (k >= m_rangeCount || !print(k, buffers)) {
                return;
            }
            writeReady();
        }
    } catch (...) {
        stopWith(std::current_exception());
    }
}

bool MaskPipeline::print(std::size_t k, Buffers& buffers) {
    const std::uint64_t begin = static_cast<std::uint64_t>(k) * m_rangeSize;
    LineRange& range = buffers.range;
    range.read(m_bytes, begin, std::min<std::uint64_t>(begin + m_rangeSize, m_bytes.size()));
    // The lines are scanned before their numbers are known, as many as rows holds, which
    // counts them: most ranges are then read once before they are printed. Lines past
    // those are only counted for now.
    const MaskScan::Scanned scanned =
        MaskScan::scan(range.text(), range.firstStart(), range.to(), buffers.rows);
    const std::size_t lineCount = scanned.rows + range.countLinesFrom(scanned.next);
    std::uint64_t first = 0;
    if (!publishCount(k, lineCount, first)) {
        return false;
    }
    Block* const block = waitForBlock(k);
    if (block == nullptr) {
        return false;
    }
    printLines(*block, buffers, scanned, first, lineCount);
    block->turn.store(2 * k + 1); // seq_cst, as writeReady needs
    return true;
}

bool MaskPipeline::publishCount(std::size_t k, std::uint64_t lineCount, std::uint64_t& first) {
    const std::uint64_t tag = tagOf(k);
    Count& count = countOf(k);
    // The slot is taken over from a range long written: who still reads it for that one
    // must see, once past the fence, that it reads another's count.
    count.state.store(tag, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    count.lines.store(lineCount, std::memory_order_relaxed);
    count.state.store(tag | Counted);
    m_countChanged.notifyAll();
    if (!firstLineOf(k, first)) {
        return false;
    }
    count.through.store(first + lineCount, std::memory_order_relaxed);
    count.state.store(tag | Counted | Summed);
    m_countChanged.notifyAll();
    return true;
}

MaskPipeline::Block* MaskPipeline::waitForBlock(std::size_t k) {
    // The block is free once the range that used it before has been written, and then
    // belongs to this worker alone until it is marked complete.
    Block& block = blockOf(k);
    for (std::uint64_t turn = block.turn.load(std::memory_order_acquire); turn != 2 * k;) {
        if (m_stopped.load()) {
            return nullptr;
        }
        turn = m_blockFreed.waitWhile(block.turn, turn, [this] { return m_stopped.load(); });
    }
    return &block;
}

void MaskPipeline::printLines(Block& block, Buffers& buffers, MaskScan::Scanned scanned,
                              std::uint64_t first, std::uint64_t lineCount) {
    const std::size_t most = mostPrinted(lineCount, first + lineCount, m_rangeSize);
    if (block.capacity < most) {
        // Room to spare, so that the next ranges, a few lines longer, find it too.
        block.text.reset();
        block.capacity = most + most / 8;
        block.text = std::make_unique_for_overwrite<char[]>(block.capacity);
    }
    const LineRange& range = buffers.range;
    const std::span<MaskScan::Row> rows = buffers.rows;
    char* const out = block.text.get();
    char* at = out;
    RowPrinter printer(range.text(), first + 1);
    std::size_t i = 0;
    if (first == 0 && scanned.rows > 0) {
        printer.skip(); // line 0 is the title line
        i = 1;
    }
    for (;;) {
        for (; i < scanned.rows; ++i) {
            at = printer.print(rows[i], at);
        }
        if (scanned.next >= range.to()) {
            break;
        }
        scanned = MaskScan::scan(range.text(), scanned.next, range.to(), rows);
        i = 0;
    }
    block.used = static_cast<std::size_t>(at - out);
}

bool MaskPipeline::firstLineOf(std::size_t k, std::uint64_t& first) {
    // Back from range k - 1: the counts of ranges until one that knows its end's number.
    // A range's slot goes to a later range once it is written, and a look back that took
    // long may find the slot of one it needs taken: the ranges it counted on the way are
    // written too by then, so it begins anew from k - 1, where it soon finds one summed.
    std::uint64_t sum = 0;
    for (std::size_t r = k; r-- > 0;) {
        Count& count = countOf(r);
        const std::uint64_t tag = tagOf(r);
        std::uint64_t state = count.state.load(std::memory_order_acquire);
        while (rangeTag(state) < tag || state == tag) { // an earlier range's, or not counted
            if (m_stopped.load()) {
                return false;
            }
            state =
                m_countChanged.waitWhile(count.state, state, [this] { return m_stopped.load(); });
        }
        const bool summed = (state & Summed) != 0;
        std::uint64_t lines = 0;
        if (rangeTag(state) == tag) {
            lines = summed ? count.through.load(std::memory_order_relaxed)
                           : count.lines.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        if (rangeTag(count.state.load(std::memory_order_relaxed)) != tag) {
            sum = 0;
            r = k;
            continue;
        }
        if (summed) {
            first = sum + lines;
            return true;
        }
        sum += lines;
    }
    first = sum;
    return true;
}

// Every store that a notify follows is seq_cst, as ChangeWait needs.

void MaskPipeline::writeReady() {
    // seq_cst throughout: a worker marks its block complete, then tries to write; the
    // writer stops writing, then looks once more. Either of them sees the other.
    while (!m_writing.exchange(true)) {
        for (;;) {
            const std::size_t written = m_written.load(std::memory_order_relaxed);
            std::size_t n = 0;
            for (; written + n < m_rangeCount; ++n) {
                const Block& block = blockOf(written + n);
                if (block.turn.load(std::memory_order_acquire) != 2 * (written + n) + 1) {
                    break;
                }
                m_pieces[n] = std::string_view(block.text.get(), block.used);
            }
            if (n == 0 || m_stopped.load()) {
                break;
            }
            const bool ok = m_out.write(std::span(m_pieces.data(), n));
            for (std::size_t i = 0; i < n; ++i) {
                // The block may go to the range that many after the one written.
                Block& block = blockOf(written + i);
                block.turn.store(2 * (written + i + m_blocks.size()));
            }
            m_blockFreed.notifyAll();
            m_written.store(written + n, std::memory_order_relaxed);
            if (!ok) {
                m_writeFailed = true;
                stop();
                break;
            }
        }
        m_writing.store(false);
        // A block completed meanwhile, whose worker found this one writing, is left to it.
        const std::size_t written = m_written.load();
        if (m_stopped.load() || written == m_rangeCount ||
            blockOf(written).turn.load() != 2 * written + 1) {
            return;
        }
    }
}

void MaskPipeline::stop() {
    m_stopped.store(true);
    for (Block& block : m_blocks) {
        block.turn.fetch_or(StopBit);
    }
    for (Count& count : m_counts) {
        count.state.fetch_or(StopBit);
    }
    m_blockFreed.notifyAll();
    m_countChanged.notifyAll();
}

void MaskPipeline::stopWith(std::exception_ptr error) {
    {
        const std::lock_guard lock(m_errorMutex);
        if (!m_error) {
            m_error = std::move(error);
        }
    }
    stop();
}

} // namespace quorvel
