#include "tests/hostile/ImmutableFlag.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvel::test {

ImmutableFlag::ImmutableFlag(std::string path, int flag) : m_path(std::move(path)), m_flag(flag) {
    m_set = change(true);
}

ImmutableFlag::~ImmutableFlag() {
    if (m_set) {
        change(false);
    }
}

bool ImmutableFlag::change(bool immutable) const {
    // O_NONBLOCK: the path may be a FIFO, which must not wait for a writer.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | m_flag : flags & ~m_flag;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace quorvel::test
