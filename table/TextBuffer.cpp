#include "table/TextBuffer.h"

#include "table/LineSplitter.h"
#include "table/WorkerThreads.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

namespace quorvel {

namespace {

// Threads that read one file at once, and the least each of them is given.
constexpr std::size_t MostReaders = 8;
constexpr std::size_t SmallestPiece = std::size_t{16} << 20;

// Hands the saved text to write in pieces: long runs of it as they stand, short ones
// gathered into a block of bounded size, so that a file of empty lines is not written
// two bytes a call.
class PieceGatherer {
public:
    explicit PieceGatherer(const std::function<void(std::string_view)>& write)
        : m_write(write), m_block(std::make_unique_for_overwrite<char[]>(BlockSize)) {}
    PieceGatherer(const PieceGatherer&) = delete;
    PieceGatherer& operator=(const PieceGatherer&) = delete;

    // A run of the text and the CR LF after it.
    void addLine(std::string_view run) {
        if (run.size() >= BlockSize / 4) {
            flush();
            m_write(run);
        } else {
            if (BlockSize - m_used < run.size() + 2) {
                flush();
            }
            if (!run.empty()) {
                std::memcpy(m_block.get() + m_used, run.data(), run.size());
                m_used += run.size();
            }
        }
        if (BlockSize - m_used < 2) {
            flush();
        }
        m_block[m_used++] = '\r';
        m_block[m_used++] = '\n';
    }

    // The empty lines that lone breaks from at on end, the whole of some files, each as
    // CR LF, a byte at a time without a search each; a CR LF is left to the run it ends.
    // Returns where they end.
    std::size_t addEmptyLines(std::string_view text, std::size_t at) {
        for (;;) {
            const std::size_t room = (BlockSize - m_used) / 2;
            const std::size_t end = at + std::min(room, text.size() - at);
            char* out = m_block.get() + m_used;
            std::size_t i = at;
            for (; i < end; ++i) {
                if (!LineSplitter::endsBreak(text, i)) {
                    break;
                }
                *out++ = '\r';
                *out++ = '\n';
            }
            m_used = static_cast<std::size_t>(out - m_block.get());
            if (i < end || i == text.size()) {
                return i;
            }
            flush();
            at = i;
        }
    }

    void add(std::string_view run) {
        if (run.size() >= BlockSize / 4) {
            flush();
            m_write(run);
            return;
        }
        if (BlockSize - m_used < run.size()) {
            flush();
        }
        std::memcpy(m_block.get() + m_used, run.data(), run.size());
        m_used += run.size();
    }

    void flush() {
        if (m_used > 0) {
            m_write(std::string_view(m_block.get(), m_used));
            m_used = 0;
        }
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    const std::function<void(std::string_view)>& m_write;
    std::unique_ptr<char[]> m_block;
    std::size_t m_used = 0;
};

} // namespace

TextBuffer TextBuffer::fromText(std::string_view text) {
    TextBlock block{std::make_unique_for_overwrite<char[]>(text.size()), text.size()};
    if (!text.empty()) {
        std::memcpy(block.bytes.get(), text.data(), text.size());
    }
    return fromBlock(std::move(block));
}

TextBuffer TextBuffer::fromBlock(TextBlock text) {
    TextBuffer buffer;
    buffer.m_text = std::move(text.bytes);
    buffer.m_size = text.size;
    const std::size_t stretches = (buffer.m_size + Stretch - 1) / Stretch;
    buffer.m_startsBefore.assign(stretches + 1, 0);
    buffer.countStretches(0, stretches);
    buffer.sumStretches();
    return buffer;
}

TextBuffer TextBuffer::fromBytes(std::size_t size, const ReadExactly& read) {
    TextBuffer buffer;
    buffer.m_text = std::make_unique_for_overwrite<char[]>(size);
    buffer.m_size = size;
    const std::size_t stretches = (size + Stretch - 1) / Stretch;
    buffer.m_startsBefore.assign(stretches + 1, 0);
    // Fresh memory costs the system more to hand out than the reading itself, and it
    // does so for several threads at once: a large file goes in pieces of whole
    // stretches, one a thread.
    const std::size_t wanted =
        std::min<std::size_t>({std::max(std::thread::hardware_concurrency(), 1u), MostReaders,
                               std::max<std::size_t>(size / SmallestPiece, 1)});
    const std::size_t piece = (stretches + wanted - 1) / std::max<std::size_t>(wanted, 1);
    std::vector<std::exception_ptr> errors(wanted);
    auto readPiece = [&](std::size_t index) {
        try {
            const std::size_t first = index * piece;
            const std::size_t last = std::min(first + piece, stretches);
            const std::size_t begin = first * Stretch;
            const std::size_t end = std::min(last * Stretch, size);
            if (begin < end) {
                read(begin, buffer.m_text.get() + begin, end - begin);
            }
            // The first stretch needs the byte before it, another piece's.
            if (first + 1 < last) {
                buffer.countStretches(first + 1, last);
            }
        } catch (...) {
            errors[index] = std::current_exception();
        }
    };
    {
        // Pieces 1 on go to threads; this one reads those no thread took, then piece 0.
        const WorkerThreads readers(wanted - 1, [&](std::size_t i) { readPiece(i + 1); });
        for (std::size_t rest = readers.started() + 1; rest < wanted; ++rest) {
            readPiece(rest);
        }
        readPiece(0);
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    for (std::size_t first = 0; first < stretches; first += piece) {
        buffer.countStretches(first, first + 1);
    }
    buffer.sumStretches();
    return buffer;
}

void TextBuffer::countStretches(std::size_t first, std::size_t last) {
    const std::string_view all(m_text.get(), m_size);
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t begin = k * Stretch;
        m_startsBefore[k + 1] =
            LineSplitter::countLineStarts(all, begin, std::min(begin + Stretch, all.size()));
    }
}

void TextBuffer::sumStretches() {
    for (std::size_t k = 1; k < m_startsBefore.size(); ++k) {
        m_startsBefore[k] += m_startsBefore[k - 1];
    }
    m_lineCount = static_cast<std::size_t>(m_startsBefore.back());
}

std::string_view TextBuffer::line(std::size_t i, std::size_t most) const {
    if (i >= m_lineCount) {
        return {};
    }
    // The last stretch that has no more than i lines before it holds the start of line i.
    const auto after = std::upper_bound(m_startsBefore.begin(), m_startsBefore.end(),
                                        static_cast<std::uint64_t>(i));
    const auto stretch = static_cast<std::size_t>(after - m_startsBefore.begin()) - 1;
    const std::string_view text(m_text.get(), m_size);
    const std::size_t begin = LineSplitter::nthLineStart(
        text, stretch * Stretch, i - static_cast<std::size_t>(m_startsBefore[stretch]));
    const std::string_view head = text.substr(0, begin + std::min(most, text.size() - begin));
    return head.substr(begin, LineSplitter::findBreak(head, begin) - begin);
}

void TextBuffer::writeCrLfText(const std::function<void(std::string_view)>& write) const {
    // A run of lines that end in CR LF is already in the saved form; it ends where a line
    // ends otherwise (a lone CR or LF, or no break at the end), and there CR LF is put.
    const std::string_view text(m_text.get(), m_size);
    PieceGatherer out(write);
    std::size_t run = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = LineSplitter::findBreak(text, at);
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            at = end + 2;
            continue;
        }
        out.addLine(text.substr(run, end - run));
        at = end == text.size() ? end : end + 1;
        at = out.addEmptyLines(text, at);
        run = at;
    }
    if (run < text.size()) {
        out.add(text.substr(run));
    }
    out.flush();
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    m_text.swap(other.m_text);
    std::swap(m_size, other.m_size);
    m_startsBefore.swap(other.m_startsBefore);
    std::swap(m_lineCount, other.m_lineCount);
}

} // namespace quorvel
