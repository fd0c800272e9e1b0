#include "table/files/MemoryCheck.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

namespace {

// The number that text begins with after the blanks at its start; std::nullopt where none.
std::optional<std::uint64_t> numberIn(std::string_view text, std::string_view& rest) {
    const std::size_t begin = std::min(text.find_first_not_of(' '), text.size());
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [after, error] = std::from_chars(text.data() + begin, end, value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    rest = std::string_view(after, static_cast<std::size_t>(end - after));
    return value;
}

std::string firstLineOf(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The value of field in a file of "name value" lines, as memory.stat is.
std::optional<std::uint64_t> fieldOf(const std::string& path, std::string_view field) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ' ') {
            std::string_view rest;
            return numberIn(std::string_view(line).substr(field.size()), rest);
        }
    }
    return std::nullopt;
}

// A memory cgroup's folder and what its files are called in its version of cgroups.
struct CgroupFiles {
    const char* limit; // memory.max (v2), memory.limit_in_bytes (v1)
    const char* usage; // memory.current, memory.usage_in_bytes
    const char* cache; // the page cache that can be given back, of memory.stat
};

constexpr CgroupFiles Version2{"memory.max", "memory.current", "inactive_file"};
constexpr CgroupFiles Version1{"memory.limit_in_bytes", "memory.usage_in_bytes",
                               "total_inactive_file"};

// What the cgroup in folder can still give: its limit less what it uses, the page cache it
// can give back not counted; std::nullopt where it has no limit or says none.
std::optional<std::uint64_t> leftIn(const std::string& folder, const CgroupFiles& files) {
    std::string_view rest;
    const std::string limitText = firstLineOf(folder + "/" + files.limit);
    const std::optional<std::uint64_t> limit = numberIn(limitText, rest);
    const std::string usageText = firstLineOf(folder + "/" + files.usage);
    const std::optional<std::uint64_t> usage = numberIn(usageText, rest);
    if (!limit || !usage) {
        return std::nullopt; // "max", or no such files: no limit here
    }
    const std::uint64_t cache = fieldOf(folder + "/memory.stat", files.cache).value_or(0);
    const std::uint64_t used = *usage > cache ? *usage - cache : 0;
    return *limit > used ? *limit - used : 0;
}

// The folders of the process's memory cgroup and of every one above it up to the root of
// the mounted hierarchy, with the names of their files.
std::vector<std::pair<std::string, const CgroupFiles*>> memoryCgroups() {
    // "0::/user.slice/..." (v2), "4:memory:/docker/..." (v1): the path of each hierarchy.
    std::string unified;
    std::string memory;
    {
        std::ifstream groups("/proc/self/cgroup");
        for (std::string line; std::getline(groups, line);) {
            const std::size_t first = line.find(':');
            const std::size_t second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) {
                continue;
            }
            const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
            if (controllers == ",,") {
                unified = line.substr(second + 1);
            } else if (controllers.find(",memory,") != std::string::npos) {
                memory = line.substr(second + 1);
            }
        }
    }
    // Where each is mounted: "... ROOT MOUNTPOINT ... - cgroup2 ..." in mountinfo.
    std::vector<std::pair<std::string, const CgroupFiles*>> folders;
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, word;
        fields >> id >> parent >> device >> root >> point;
        while (fields >> word && word != "-") {
        }
        std::string type, source, options;
        fields >> type >> source >> options;
        const bool v2 = type == "cgroup2" && !unified.empty();
        const bool v1 = type == "cgroup" && !memory.empty() &&
                        ("," + options + ",").find(",memory,") != std::string::npos;
        if (!v1 && !v2) {
            continue;
        }
        std::string path = v2 ? unified : memory;
        // Inside a cgroup namespace the mount's root is the namespace's.
        if (root != "/") {
            if (!path.starts_with(root)) {
                continue;
            }
            path.erase(0, root.size());
        }
        for (;;) {
            folders.emplace_back(point + path, v2 ? &Version2 : &Version1);
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos || path.size() <= 1) {
                break;
            }
            path.erase(slash == 0 ? 1 : slash);
            if (path == "/") {
                folders.emplace_back(point, v2 ? &Version2 : &Version1);
                break;
            }
        }
    }
    return folders;
}

std::optional<std::uint64_t> memAvailable() {
    // "MemAvailable:   20916928 kB": the system's own estimate of what it can give
    // without swapping, the page cache it can drop included.
    constexpr std::string_view Name = "MemAvailable:";
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        if (!line.starts_with(Name)) {
            continue;
        }
        std::string_view rest;
        const std::optional<std::uint64_t> kilobytes =
            numberIn(std::string_view(line).substr(Name.size()), rest);
        if (!kilobytes || rest != " kB") {
            return std::nullopt;
        }
        return *kilobytes * 1024;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> availableMemory() {
    std::optional<std::uint64_t> available = memAvailable();
    for (const auto& [folder, files] : memoryCgroups()) {
        if (const std::optional<std::uint64_t> left = leftIn(folder, *files)) {
            available = available ? std::min(*available, *left) : *left;
        }
    }
    return available;
}

} // namespace quorvel
