#include "LineReader.h"

#include "RtfReader.h"
#include "TableError.h"
#include "TableText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorvel {

namespace {

// "{\rtf": the bytes that decide whether the content is RTF.
constexpr std::size_t RtfMarkLength = 5;

} // namespace

LineReader::LineReader(const std::string& path, std::size_t blockSize)
    : m_file(path), m_blockSize(std::max<std::size_t>(blockSize, 1)) {}

bool LineReader::next(LineBlock& block) {
    block.m_lines.clear();
    block.m_firstLine = m_nextLine;
    if (m_ended) {
        return false;
    }
    try {
        if (!m_started) {
            m_started = true;
            if (readRtf(block)) {
                return !block.m_lines.empty();
            }
        }
        // The text keeps its size between blocks, so that it is not cleared each time;
        // only [0, used) holds this block's bytes.
        std::string& text = block.m_text;
        auto keep = [&](std::string_view line) {
            const auto begin = static_cast<std::size_t>(line.data() - text.data());
            block.m_lines.push_back({begin, begin + line.size()});
        };
        std::size_t restBegin = 0;
        std::size_t used = m_rest.size();
        if (text.size() < used + m_blockSize) {
            text.resize(used + m_blockSize);
        }
        std::memcpy(text.data(), m_rest.data(), used);
        while (block.m_lines.empty()) {
            if (text.size() < used + m_blockSize) {
                // A line longer than a block: the block grows to hold it whole.
                text.resize(std::max(used + m_blockSize, 2 * text.size()));
            }
            const std::size_t got = m_file.read(text.data() + used, m_blockSize);
            const std::string_view pending(text.data() + restBegin, used + got - restBegin);
            if (got == 0) {
                // The head read to tell RTF apart may not have been cut yet.
                const std::size_t rest = m_splitter.cut(pending, keep);
                m_splitter.finish(pending.substr(pending.size() - rest), keep);
                m_file.ensureUnchanged();
                m_ended = true;
                m_rest.clear();
                break;
            }
            used += got;
            restBegin = used - m_splitter.cut(pending, keep);
        }
        if (!m_ended) {
            m_rest.assign(text.data() + restBegin, used - restBegin);
        }
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
    m_nextLine += block.m_lines.size();
    return !block.m_lines.empty();
}

// Reads the first bytes into m_rest; when they begin an RTF document, reads the whole
// file, puts its text in block and ends the reading.
bool LineReader::readRtf(LineBlock& block) {
    std::string& head = m_rest;
    head.resize(RtfMarkLength);
    std::size_t used = 0;
    while (used < RtfMarkLength) {
        const std::size_t got = m_file.read(head.data() + used, RtfMarkLength - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    head.resize(used);
    if (!looksLikeRtf(head)) {
        return false;
    }

    std::string content = std::move(head);
    head.clear();
    content.reserve(static_cast<std::size_t>(m_file.sizeWhenOpened()));
    for (;;) {
        const std::size_t old = content.size();
        content.resize(old + m_blockSize);
        const std::size_t got = m_file.read(content.data() + old, m_blockSize);
        content.resize(old + got);
        if (got == 0) {
            break;
        }
    }
    m_file.ensureUnchanged();
    block.m_text = tableText(std::move(content));
    const std::string_view text(block.m_text);
    auto keep = [&](std::string_view line) {
        const auto begin = static_cast<std::size_t>(line.data() - text.data());
        block.m_lines.push_back({begin, begin + line.size()});
    };
    LineSplitter::splitAll(text, keep);
    m_nextLine += block.m_lines.size();
    m_ended = true;
    return true;
}

} // namespace quorvel
