#include "table/files/PosixFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace quorvel::posix {

namespace {

// A record lock on the whole file of type F_RDLCK, F_WRLCK or F_UNLCK, not waiting.
int recordLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

// Whether the error of a lock that was not taken is another process's lock.
bool heldByAnother(int error) {
    return error == EWOULDBLOCK || error == EAGAIN || error == EACCES;
}

} // namespace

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

bool copyBytes(int from, int to, std::uint64_t size, std::string& buffer) {
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 ||
            !writeAllAt(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)), done)) {
            return false;
        }
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

Lock lockFor(int fd, int operation) {
    // About two seconds: long enough for a cooperating program to finish a write, short
    // enough that a lock left by a hung one never hangs the window.
    constexpr int Tries = 100;
    const timespec pause{0, 20'000'000};
    short record = operation == LOCK_EX ? F_WRLCK : F_RDLCK;
    bool flocked = false;
    bool offered = false;
    for (int attempt = 0;; ++attempt) {
        if (!flocked) {
            if (::flock(fd, operation | LOCK_NB) == 0) {
                flocked = offered = true;
            } else if (errno == EINTR) {
                continue;
            } else if (!heldByAnother(errno)) {
                flocked = true; // no such locks here
            }
        }
        if (flocked) {
            if (recordLock(fd, record) == 0) {
                return Lock::Taken;
            }
            const int error = errno;
            if (error == EBADF && record == F_RDLCK) {
                // Open for writing only: the exclusive lock is the one it can take.
                record = F_WRLCK;
                continue;
            }
            if (!heldByAnother(error) && error != EINTR) {
                return offered ? Lock::Taken : Lock::NotOffered;
            }
        }
        if (attempt == Tries) {
            return Lock::Held;
        }
        ::nanosleep(&pause, nullptr);
    }
}

void unlock(int fd) {
    recordLock(fd, F_UNLCK);
    ::flock(fd, LOCK_UN);
}

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? "."
           : slash == 0                    ? "/"
                                           : std::string(path.substr(0, slash));
}

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.file = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

bool nameUnnamed(int fd, int dirFd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // Without /proc only a privileged process can name the file by its descriptor.
    return errno == ENOENT && ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool canNameUnnamed(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    struct stat st {};
    if (::lstat(self.c_str(), &st) == 0) {
        return true;
    }
    // Naming by the descriptor alone takes CAP_DAC_READ_SEARCH.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    constexpr int Capability = CAP_DAC_READ_SEARCH;
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[Capability / 32].effective & (1U << (Capability % 32))) != 0;
}

std::string userTemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder == '/' ? folder : "/tmp";
}

} // namespace quorvel::posix
