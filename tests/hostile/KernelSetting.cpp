#include "tests/hostile/KernelSetting.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

std::string read(const std::string& path) {
    std::ifstream file(path);
    std::string value;
    file >> value;
    return value;
}

bool write(const std::string& path, const std::string& value) {
    std::ofstream file(path);
    file << value << '\n';
    file.flush();
    return static_cast<bool>(file);
}

} // namespace

KernelSetting::KernelSetting(const std::string& name, const std::string& value)
    : m_path("/proc/sys/" + name) {
    const std::string shown =
        name.substr(0, name.find('/')) + "." + name.substr(name.find('/') + 1);
    // The turn is taken even where the setting has the value already: another test program
    // may have given it, and would put another back under this one. It is a lock on the
    // setting itself, which every build's tests share and which leaves no file behind.
    m_turn = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_turn < 0 || ::flock(m_turn, LOCK_EX) != 0) {
        if (::geteuid() != 0) {
            m_set = read(m_path) == value;
            m_whyNot = shown + " is not " + value + " here, and only root may change it";
            return;
        }
        m_whyNot = "no turn to change " + shown + ": " + std::strerror(errno);
        return;
    }
    const std::string old = read(m_path);
    if (old == value) {
        m_set = true;
        return;
    }
    if (::geteuid() != 0 || !write(m_path, value) || read(m_path) != value) {
        m_whyNot = shown + " is " + old + " here and cannot be made " + value + " (" +
                   (::geteuid() != 0 ? std::string("only root may") : std::strerror(errno)) + ")";
        write(m_path, old);
        return;
    }
    m_old = old;
    m_set = true;
}

KernelSetting::~KernelSetting() {
    if (!m_old.empty()) {
        write(m_path, m_old);
    }
    if (m_turn >= 0) {
        ::close(m_turn);
    }
}

} // namespace quorvel::test
