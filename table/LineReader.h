#pragma once

#include "FileIo.h"
#include "LineBlock.h"
#include "LineSplitter.h"

#include <cstddef>
#include <string>

namespace quorvel {

// The lines of a table file, exactly those Load gives, read a block at a time so that
// a file of any size goes through a little memory that stays in the cache. An RTF
// document is read whole and handed out as one block, since its text needs all of it.
// Failures throw TableError with Load's messages.
class LineReader {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t{1} << 20;

    // Opens the file as Load does. blockSize: the bytes asked of each read.
    explicit LineReader(const std::string& path, std::size_t blockSize = DefaultBlockSize);

    // Fills block with the next lines, at least one; false when there are none left.
    bool next(LineBlock& block);

private:
    bool readRtf(LineBlock& block);

    FileReader m_file;
    std::size_t m_blockSize;
    LineSplitter m_splitter;
    std::string m_rest; // the unfinished line at the end of the last block
    std::size_t m_nextLine = 0;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace quorvel
