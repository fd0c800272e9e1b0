#include "table/files/MemoryCheck.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

namespace quorvel {

std::optional<std::uint64_t> availableMemory() {
    // "MemAvailable:   20916928 kB": the system's own estimate of what it can give
    // without swapping, the page cache it can drop included.
    constexpr std::string_view Name = "MemAvailable:";
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        if (!line.starts_with(Name)) {
            continue;
        }
        const std::size_t begin = line.find_first_not_of(' ', Name.size());
        std::uint64_t kilobytes = 0;
        const char* end = line.data() + line.size();
        const auto [rest, error] =
            std::from_chars(line.data() + std::min(begin, line.size()), end, kilobytes);
        if (error != std::errc() || std::string_view(rest, end) != " kB") {
            return std::nullopt;
        }
        return kilobytes * 1024;
    }
    return std::nullopt;
}

} // namespace quorvel
