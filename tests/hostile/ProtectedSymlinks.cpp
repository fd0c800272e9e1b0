#include "tests/hostile/ProtectedSymlinks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

constexpr const char* Setting = "/proc/sys/fs/protected_symlinks";

std::string read() {
    std::ifstream file(Setting);
    std::string value;
    file >> value;
    return value;
}

bool write(const std::string& value) {
    std::ofstream file(Setting);
    file << value << '\n';
    file.flush();
    return static_cast<bool>(file);
}

} // namespace

ProtectedSymlinks::ProtectedSymlinks() {
    if (::geteuid() != 0) {
        m_on = read() == "1";
        if (!m_on) {
            m_whyNot = "fs.protected_symlinks is off here, and only root may turn it on";
        }
        return;
    }
    // The turn is taken even where the setting is on already: another test program may
    // have turned it on, and would turn it off again under this one. It is a lock on the
    // setting itself, which every clone's tests share and which leaves no file behind.
    m_turn = ::open(Setting, O_RDONLY | O_CLOEXEC);
    if (m_turn < 0 || ::flock(m_turn, LOCK_EX) != 0) {
        m_whyNot = std::string("no turn to change fs.protected_symlinks: ") + std::strerror(errno);
        return;
    }
    const std::string old = read();
    if (old == "1") {
        m_on = true;
        return;
    }
    if (!write("1") || read() != "1") {
        m_whyNot = "fs.protected_symlinks is off here and cannot be turned on (" +
                   std::string(std::strerror(errno)) + ")";
        write(old);
        return;
    }
    m_old = old;
    m_on = true;
}

ProtectedSymlinks::~ProtectedSymlinks() {
    if (!m_old.empty()) {
        write(m_old);
    }
    if (m_turn >= 0) {
        ::close(m_turn);
    }
}

} // namespace quorvel::test
