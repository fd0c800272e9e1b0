#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// quorvel-mask: the row masks of a table file from the shell, from the same lines as
// Load gives, through the same row fill and RowMask as the window.
class MaskCommand {
public:
    // workerCount: the threads that print a whole table, the calling one among them.
    MaskCommand(std::FILE* out, std::FILE* err, unsigned workerCount = defaultWorkerCount())
        : m_out(out), m_err(err), m_workerCount(workerCount) {}

    // One for each processor, as the system reports them.
    static unsigned defaultWorkerCount();

    // args excludes the program name. Returns the exit status: 0 done, 1 an error
    // (told on err), 2 a wrong call (what is wrong, then the usage, on err).
    int run(std::span<const std::string_view> args);

private:
    // Runs print, which reads the table; its failures end in their message, out of memory
    // in the failed load's.
    int readTable(const std::function<int()>& print);
    int printAll(const std::string& path);
    int printOne(const std::string& path, std::size_t lineIndex);
    int usageError(const std::string& what);
    int failure(std::string_view message);
    int finishOutput();

    std::FILE* m_out;
    std::FILE* m_err;
    unsigned m_workerCount;
};

} // namespace quorvel
