#include "table/files/PosixFiles.h"

#include <cerrno>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace quorvel::posix {

bool writeAllAt(int fd, std::string_view data, std::uint64_t offset) {
    while (!data.empty()) {
        const ssize_t written = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

Lock lockFor(int fd, int operation) {
    // About two seconds: long enough for a cooperating program to finish a write, short
    // enough that a lock left by a hung one never hangs the window.
    constexpr int Tries = 100;
    const timespec pause{0, 20'000'000};
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            return Lock::Taken;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Lock::NotOffered;
        }
        if (attempt == Tries) {
            return Lock::Held;
        }
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace quorvel::posix
