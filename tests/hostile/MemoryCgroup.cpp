#include "tests/hostile/MemoryCgroup.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

// This process's cgroup in the hierarchy whose controllers line names ("memory" for v1,
// "" for v2), or "" where there is none.
std::string ownCgroup(const std::string& controllers) {
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first != std::string::npos && second != std::string::npos &&
            line.substr(first + 1, second - first - 1) == controllers) {
            return line.substr(second + 1);
        }
    }
    return "";
}

bool writeTo(const std::string& path, const std::string& value) {
    std::ofstream file(path);
    file << value;
    file.flush();
    return static_cast<bool>(file);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

MemoryCgroup::MemoryCgroup(std::uint64_t bytes) {
    const std::string name = "/quorvel-test-" + std::to_string(::getpid());
    const std::string v1 = "/sys/fs/cgroup/memory" + ownCgroup("memory");
    const std::string v2 = "/sys/fs/cgroup" + ownCgroup("");
    std::string folder;
    std::string limitFile;
    if (!ownCgroup("memory").empty() && exists(v1 + "/memory.limit_in_bytes")) {
        folder = v1 + name;
        limitFile = "/memory.limit_in_bytes";
    } else if (exists(v2 + "/cgroup.subtree_control")) {
        std::ifstream control(v2 + "/cgroup.subtree_control");
        std::string given;
        std::getline(control, given);
        if (given.find("memory") == std::string::npos) {
            m_whyNot = "cgroup v2 does not give the memory controller to the children of " + v2 +
                       " (a cgroup that holds processes gets none; run the tests in a "
                       "delegated scope, such as systemd-run --scope -p Delegate=yes)";
            return;
        }
        folder = v2 + name;
        limitFile = "/memory.max";
    } else {
        m_whyNot = "no memory controller of cgroups is mounted here";
        return;
    }
    if (::mkdir(folder.c_str(), 0755) != 0) {
        m_whyNot = "a cgroup cannot be made in " + folder + ": " + std::strerror(errno);
        return;
    }
    if (!writeTo(folder + limitFile, std::to_string(bytes))) {
        m_whyNot = "the cgroup " + folder + " takes no limit";
        ::rmdir(folder.c_str());
        return;
    }
    m_folder = folder;
}

MemoryCgroup::~MemoryCgroup() {
    if (!m_folder.empty()) {
        ::rmdir(m_folder.c_str());
    }
}

bool MemoryCgroup::enter() const {
    return !m_folder.empty() && writeTo(m_folder + "/cgroup.procs", std::to_string(::getpid()));
}

} // namespace quorvel::test
