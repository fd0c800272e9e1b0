#include "table/files/PosixFiles.h"
#include "table/files/SaveTarget.h"
#include "table/files/TableError.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::Lock;
using posix::lockFor;

// As many links as the system follows in one path.
constexpr int MostLinks = 40;
// Another program's save may put a new file in the table's place while this one looks
// for it or waits for its lock; the table is then looked for anew, a few times at most.
constexpr int Attempts = 5;

// path cut at its last slash: the folder ("." when there is none) and the name after it.
void split(std::string_view path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string_view::npos ? "."
             : slash == 0                    ? "/"
                                             : std::string(path.substr(0, slash));
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

// The folder and name of the file that path names, which need not exist yet: a dangling
// link leads to where it points. Each link on the way is opened by the system, so that
// whatever it refuses to follow for this user (fs.protected_symlinks in a sticky folder
// that anyone may write, a folder that may not be searched, a loop) is refused here too.
// false, errno set, when the system refuses.
bool locate(const std::string& path, UniqueFd& dir, std::string& name) {
    std::string folder;
    split(path, folder, name);
    dir.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int links = 0; dir.valid(); ++links) {
        if (name.empty() || name == "." || name == "..") {
            errno = EISDIR;
            return false;
        }
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) {
            return true;
        }
        if (links == MostLinks) {
            errno = ELOOP;
            return false;
        }
        if (const UniqueFd end(::openat(dir.get(), name.c_str(), O_PATH | O_CLOEXEC));
            !end.valid() && errno != ENOENT) {
            return false;
        }
        std::string body(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1,
                         '\0');
        const ssize_t length = ::readlinkat(dir.get(), name.c_str(), body.data(), body.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= body.size()) {
            errno = length < 0 ? errno : ELOOP; // changed while it was read
            return false;
        }
        body.resize(static_cast<std::size_t>(length));
        split(body, folder, name);
        dir.reset(::openat(dir.get(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return false;
}

// What the user may not write is not saved: what the system's access check says (the
// permission bits, an access control list, a read-only file system, an immutable file),
// and for root, who passes the bits, a file without any write bit, which its owner made
// read-only.
bool mayWrite(const SaveTarget& target) {
    if (::geteuid() == 0 && (target.old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    return ::faccessat(target.dir.get(), target.name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Opens the existing table that was found for its lock, waits for a writer that holds it,
// and only then measures it. false when another file took its name meanwhile.
bool takeTable(SaveTarget& target, const struct stat& found) {
    const int dirFd = target.dir.get();
    const char* name = target.name.c_str();
    // For reading, or for writing where it may only be written: either holds the lock.
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    target.file.reset(::openat(dirFd, name, O_RDONLY | Flags));
    if (!target.file.valid() && errno == EACCES) {
        target.file.reset(::openat(dirFd, name, O_WRONLY | Flags));
    }
    struct stat opened {};
    if (!target.file.valid() || ::fstat(target.file.get(), &opened) != 0 ||
        !sameFile(opened, found)) {
        if (!target.file.valid() && errno != ELOOP && errno != ENOENT) {
            throw TableError::cannotCreate(target.shownPath);
        }
        return false;
    }
    if (lockFor(target.file.get(), LOCK_SH) == Lock::Held) {
        throw TableError::cannotCreate(target.shownPath);
    }
    struct stat named {};
    if (::fstat(target.file.get(), &target.old) != 0 ||
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, target.old)) {
        return false;
    }
    if (!mayWrite(target)) {
        throw TableError::cannotCreate(target.shownPath);
    }
    // A new file would leave the other links with the old content; a table on another file
    // system than its folder is mounted there and cannot be renamed over.
    struct stat dirSt {};
    if (::fstat(dirFd, &dirSt) != 0) {
        throw TableError::cannotCreate(target.shownPath);
    }
    target.inPlace = target.old.st_nlink > 1 || target.old.st_dev != dirSt.st_dev;
    return true;
}

} // namespace

void findSaveTarget(const std::string& path, SaveTarget& target) {
    target.shownPath = path;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // The system opens the path first, as any program would: what it refuses here is
        // refused. O_PATH: a table that may be written but not read is still found.
        const UniqueFd opened(::open(path.c_str(), O_PATH | O_CLOEXEC));
        if (!opened.valid() && errno != ENOENT) {
            throw TableError::cannotCreate(path);
        }
        if (!locate(path, target.dir, target.name)) {
            throw TableError::cannotCreate(path);
        }
        struct stat named {};
        const bool isNamed =
            ::fstatat(target.dir.get(), target.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
        if (!opened.valid()) {
            // A new file: where no file is yet, or where a dangling link points.
            if (!isNamed && errno == ENOENT) {
                target.exists = false;
                return;
            }
            continue;
        }
        struct stat st {};
        if (::fstat(opened.get(), &st) != 0) {
            throw TableError::cannotCreate(path);
        }
        if (!isNamed || !sameFile(named, st)) {
            continue;
        }
        // A folder, a FIFO, a device: no table, and never opened for more than its name.
        if (!S_ISREG(st.st_mode)) {
            throw TableError::cannotCreate(path);
        }
        target.exists = true;
        if (takeTable(target, st)) {
            return;
        }
    }
    throw TableError::cannotCreate(path);
}

} // namespace quorvel
