#pragma once

#include <cstdint>
#include <string>

namespace quorvel::test {

// A memory cgroup below the test's own, limited to bytes, for as long as it lives: the
// limit that a container or a systemd scope sets, which ends a process that passes it
// (status 137). Made where the test may: as root with cgroup v1's memory controller, or
// where cgroup v2 gives the test's cgroup the memory controller for its children (a
// delegated scope; a cgroup v2 machine gives none to a cgroup that holds processes). See
// whyNot().
class MemoryCgroup {
public:
    explicit MemoryCgroup(std::uint64_t bytes);
    MemoryCgroup(const MemoryCgroup&) = delete;
    MemoryCgroup& operator=(const MemoryCgroup&) = delete;
    ~MemoryCgroup();

    bool made() const { return !m_folder.empty(); }
    const std::string& whyNot() const { return m_whyNot; }
    // Moves the calling process into it: for a child process; false when it cannot.
    bool enter() const;

private:
    std::string m_folder;
    std::string m_whyNot;
};

} // namespace quorvel::test
