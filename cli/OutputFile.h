#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace quorvel {

// The batch command's output: the file under a stream, written past the stream's buffer
// so that the blocks of many lines go out in as few calls as they come in. Where the
// output is a pipe (Linux), the pipe is first given room for a megabyte, so that the
// program reading it is woken for large pieces rather than every 64 KiB. A Windows
// console is given the characters of the table's names (cli/Console.h).
class OutputFile {
public:
    // Writes what the stream holds first; the stream must not be written while this is.
    explicit OutputFile(std::FILE* stream);

    // Writes the pieces whole, in order. False when the system refused (a full disk, a
    // reader that went away); then nothing more should be written.
    bool write(std::span<const std::string_view> pieces);

private:
    int m_fd = -1;
    bool m_failed = false;
};

} // namespace quorvel
