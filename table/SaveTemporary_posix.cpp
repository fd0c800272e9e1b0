#include "SaveTemporary.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace quorvel::posix {

namespace {

constexpr std::string_view Marker = ".quorvel-";
constexpr std::string_view Suffix = ".tmp";
constexpr unsigned Attempts = 64;

std::string temporaryName(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return "." + name + std::string(Marker) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + std::string(Suffix);
}

// The process that made the temporary, from its name; 0 when the name tells none.
pid_t ownerOf(std::string_view entry, const std::string& name) {
    entry.remove_prefix(1 + name.size() + Marker.size());
    pid_t pid = 0;
    const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
    return result.ec == std::errc() && result.ptr != entry.data() ? pid : 0;
}

bool isStale(int fd, std::string_view entry, const std::string& name) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (errno == EWOULDBLOCK) {
        return false;
    }
    // No locks on this file system: a temporary whose process has ended is stale.
    const pid_t owner = ownerOf(entry, name);
    return owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool isTemporaryOf(std::string_view entry, const std::string& name) {
    return entry.size() > 1 + name.size() + Marker.size() + Suffix.size() &&
           entry.starts_with('.') && entry.substr(1, name.size()) == name &&
           entry.substr(1 + name.size()).starts_with(Marker) && entry.ends_with(Suffix);
}

std::size_t temporaryLength(const std::string& name) {
    // A process number and a counter of up to ten digits each.
    return 1 + name.size() + Marker.size() + 10 + 1 + 10 + Suffix.size();
}

UniqueFd createTemporary(int dirFd, const std::string& name, std::string& tempName) {
    for (unsigned attempt = 0; attempt < Attempts; ++attempt) {
        tempName = temporaryName(name);
        UniqueFd fd(::openat(dirFd, tempName.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return fd;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // Another save took it for a stale one in the instant before the lock.
            continue;
        }
        // That other save may have removed it before the lock was ours.
        struct stat mine {};
        struct stat named {};
        if (::fstat(fd.get(), &mine) == 0 &&
            ::fstatat(dirFd, tempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            mine.st_ino == named.st_ino && mine.st_dev == named.st_dev) {
            return fd;
        }
    }
    errno = EEXIST;
    return UniqueFd();
}

bool linkAsTemporary(int fd, int dirFd, const std::string& name, std::string& tempName) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < Attempts; ++attempt) {
        tempName = temporaryName(name);
        if (::linkat(AT_FDCWD, self.c_str(), dirFd, tempName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        // Without /proc only a privileged process can name the file by its descriptor.
        if (errno == ENOENT && ::linkat(fd, "", dirFd, tempName.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

void removeStaleTemporaries(int dirFd, const std::string& name) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return;
    }
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listFd));
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (!isTemporaryOf(entryName, name)) {
            continue;
        }
        const UniqueFd fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held {};
        struct stat named {};
        if (!fd.valid() || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
            !isStale(fd.get(), entryName, name)) {
            continue;
        }
        // Still the file that was found stale, not a new one under the same name.
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
}

} // namespace quorvel::posix
