#include "cli/MaskCommand.h"

#include <bit>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

// The processors this process may run on, which a job object or start /affinity may
// make fewer than the machine's.
unsigned workerCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
    }
    return quorvel::MaskCommand::defaultWorkerCount();
}

} // namespace

// Windows hands main() its arguments in the ANSI code page, which cannot spell every
// file name; the wide ones, as UTF-8, reach the table's file code whole.
int wmain(int argc, wchar_t** argv) {
    // Output lines end in LF alone, as on every other system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> utf8;
    for (int i = 1; i < argc; ++i) {
        const int length =
            ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), length, nullptr, nullptr);
        arg.pop_back(); // the terminating NUL
        utf8.push_back(std::move(arg));
    }
    const std::vector<std::string_view> args(utf8.begin(), utf8.end());
    return quorvel::MaskCommand(stdout, stderr, workerCount()).run(args);
}
