#include "table/files/PosixFiles.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TemporaryName.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

// The longest name the folder takes, which a long table's temporaries are cut to fit.
std::size_t nameLimit(int dirFd) {
    const long limit = ::fpathconf(dirFd, _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::string freshName(int dirFd, const std::string& table) {
    static std::atomic<unsigned> counter{0};
    return temporaryName<char>(table, static_cast<std::uint64_t>(::getpid()), counter++,
                               nameLimit(dirFd));
}

// Whether the temporary of owner, open as fd, is held by no running save.
bool isStale(int fd, std::uint64_t owner) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    if (errno == EWOULDBLOCK) {
        return false;
    }
    // No locks on this file system: a temporary whose process has ended is stale.
    return owner <= static_cast<std::uint64_t>(INT_MAX) &&
           static_cast<pid_t>(owner) != ::getpid() && ::kill(static_cast<pid_t>(owner), 0) != 0 &&
           errno == ESRCH;
}

// A fresh named temporary, its lock taken; false with errno set when the folder takes none.
bool createNamed(int dirFd, const std::string& table, mode_t mode, Temporary& temporary) {
    for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary.name = freshName(dirFd, table);
        temporary.file.reset(::openat(dirFd, temporary.name.c_str(),
                                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!temporary.file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            temporary.name.clear();
            return false;
        }
        const int fd = temporary.file.get();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // Another save took it for a stale one in the instant before the lock.
            continue;
        }
        // That other save may have removed it before the lock was ours.
        struct stat mine {};
        struct stat named {};
        if (::fstat(fd, &mine) == 0 &&
            ::fstatat(dirFd, temporary.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            posix::sameFile(mine, named)) {
            return true;
        }
    }
    temporary.file.reset();
    temporary.name.clear();
    errno = EEXIST;
    return false;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool makeTemporary(const SaveTarget& target, Temporary& temporary) {
    const SaveTarget::Native& table = target.native();
    // For a new table, the mode any program asks for, which the umask or the folder's
    // default access control list then shapes; one that replaces a table is this
    // process's alone until it takes the table's owner and bits.
    const mode_t mode = target.exists() ? 0600 : 0666;
    temporary.file.reset(::openat(table.dir.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    // Only a file that can be named is of use: without /proc an ordinary user cannot name
    // one, and takes a named one from the start.
    if (temporary.file.valid() && !posix::canNameUnnamed(temporary.file.get())) {
        temporary.file.reset();
        errno = EOPNOTSUPP;
    }
    temporary.unnamed = temporary.file.valid();
    if (temporary.unnamed) {
        // Held until the rename, so that no other save takes its name for a stale one.
        ::flock(temporary.file.get(), LOCK_EX | LOCK_NB);
        return true;
    }
    // A file system without unnamed files.
    return (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) &&
           createNamed(table.dir.get(), table.name, mode, temporary);
}

bool nameTemporary(const SaveTarget& target, Temporary& temporary) {
    if (!temporary.unnamed) {
        return true;
    }
    const SaveTarget::Native& table = target.native();
    for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary.name = freshName(table.dir.get(), table.name);
        if (posix::nameUnnamed(temporary.file.get(), table.dir.get(), temporary.name)) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    temporary.name.clear();
    errno = error;
    return false;
}

void removeStaleTemporaries(const SaveTarget& target) {
    const int dirFd = target.native().dir.get();
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return;
    }
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listFd));
    if (!dir) {
        ::close(listFd);
        return;
    }
    const std::size_t limit = nameLimit(dirFd);
    while (const dirent* entry = ::readdir(dir.get())) {
        // Only names of exactly the form this program gives its temporaries.
        const std::uint64_t owner =
            temporaryOwner<char>(entry->d_name, target.native().name, limit);
        if (owner == 0) {
            continue;
        }
        const UniqueFd fd(
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held {};
        struct stat named {};
        if (!fd.valid() || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
            !isStale(fd.get(), owner)) {
            continue;
        }
        // Still the file that was found stale, not a new one under the same name.
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            posix::sameFile(named, held)) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
}

} // namespace quorvel
