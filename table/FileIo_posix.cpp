#include "FileIo.h"
#include "InPlaceSave.h"
#include "PosixFiles.h"
#include "ReplacingSave.h"
#include "SaveTemporary.h"
#include "TableError.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {

namespace {

using posix::directoryOf;
using posix::nameOf;

// Follows symbolic links to the file they end at, which need not exist yet, so that
// saving through a link replaces its target and leaves the link itself alone.
std::string finalTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return target;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) +
                               1);
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            return target;
        }
        std::string next(link.data(), static_cast<std::size_t>(length));
        target = next.starts_with('/') ? next : directoryOf(target) + '/' + next;
    }
    // A loop of links leads to no file; renaming onto it would replace a link instead.
    throw TableError::cannotCreate(path);
}

// The stamp of a file as stat gives it.
template <class Stamp> Stamp stampOf(const struct stat& st) {
    Stamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.file = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// What the user may not write is not saved: what the system's access check says (the
// permission bits, an access control list, a read-only file system, an immutable file),
// and for root, who passes the bits, a file without any write bit, which its owner made
// read-only.
bool mayWrite(const std::string& target, const struct stat& st) {
    if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

struct FileReader::Native {
    UniqueFd fd;
    std::string path;
};

FileReader::FileReader(const std::string& path) : m_native(std::make_unique<Native>()) {
    // O_NONBLOCK so that opening a FIFO cannot wait for a writer; it is refused below.
    m_native->fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    m_native->path = path;
    const int fd = m_native->fd.get();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        throw TableError::cannotOpen(path);
    }
    // Writers that take the lock wait while the table is read; where one holds it on and
    // on, the table is not read.
    if (posix::lockFor(fd, LOCK_SH) == posix::Lock::Held) {
        throw TableError::cannotOpen(path);
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_opened = stampOf<Stamp>(st);
}

FileReader::~FileReader() = default;

bool FileReader::unchanged() const {
    struct stat now {};
    struct stat named {};
    return ::fstat(m_native->fd.get(), &now) == 0 && stampOf<Stamp>(now) == m_opened &&
           ::stat(m_native->path.c_str(), &named) == 0 && stampOf<Stamp>(named) == m_opened;
}

std::size_t FileReader::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    for (;;) {
        const ssize_t got = ::pread(m_native->fd.get(), data, size, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw TableError::failedToLoad();
        }
    }
}

void replaceFileWith(const std::string& path, const SaveContent& content) {
    SaveTarget target;
    target.shownPath = path;
    target.path = finalTarget(path);
    target.name = nameOf(target.path);
    struct stat& st = target.old;
    target.exists = ::stat(target.path.c_str(), &st) == 0;
    if (target.name.empty() ||
        (target.exists && (!S_ISREG(st.st_mode) || !mayWrite(target.path, st)))) {
        throw TableError::cannotCreate(path);
    }
    // O_PATH: a folder that may be searched but not listed still holds the table.
    target.dir.reset(::open(directoryOf(target.path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat dirSt {};
    if (!target.dir.valid() || ::fstat(target.dir.get(), &dirSt) != 0) {
        throw TableError::cannotCreate(path);
    }
    if (target.exists) {
        removeStaleTemporaries(target);
    }
    // A new file would leave the other links with the old content; a table on another file
    // system than its folder is mounted there and cannot be renamed over.
    const bool inPlace = target.exists && (st.st_nlink > 1 || st.st_dev != dirSt.st_dev);
    if (!inPlace && ReplacingSave(target).run(content) == ReplacingSave::Outcome::Saved) {
        return;
    }
    InPlaceSave(target).run(content);
}

} // namespace quorvel
