#include "table/files/InPlaceSave.h"
#include "table/files/PosixFiles.h"
#include "table/files/TableError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::Lock;
using posix::lockFor;
using posix::writeAllAt;

// size bytes from the start of one file to the start of the other; false on any failure.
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

// The table's bytes and times as they were before the save wrote into it.
class KeptBytes {
public:
    // Keeps the bytes of fd, a table found as now.
    KeptBytes(int dirFd, int fd, const struct stat& now);

    // Best effort: the save has already failed, and the table is put back as far as the
    // system lets it, its times included.
    void putBack(int fd);

private:
    struct stat m_old;
    std::uint64_t m_size;
    UniqueFd m_copy;      // the kept bytes, where they went to disk
    std::string m_bytes;  // the kept bytes, where they stayed in memory
    std::string m_buffer; // for copying them
};

KeptBytes::KeptBytes(int dirFd, int fd, const struct stat& now)
    : m_old(now), m_size(static_cast<std::uint64_t>(now.st_size)) {
    // Taken now, so that putting the bytes back never needs memory.
    m_buffer.resize(std::size_t{1} << 20);
    UniqueFd copy(::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (copy.valid() && copyBytes(fd, copy.get(), m_size, m_buffer)) {
        m_copy = std::move(copy);
        return;
    }
    // No room beside the table, or no unnamed files there: memory it is. Running out of
    // it ends the save before the table was touched.
    copy.reset();
    m_bytes.resize(static_cast<std::size_t>(m_size));
    std::uint64_t done = 0;
    while (done < m_size) {
        const ssize_t got =
            ::pread(fd, m_bytes.data() + done, m_bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw TableError::failedToSave();
        }
        done += static_cast<std::uint64_t>(got);
    }
}

void KeptBytes::putBack(int fd) {
    if (m_copy.valid()) {
        copyBytes(m_copy.get(), fd, m_size, m_buffer);
    } else {
        writeAllAt(fd, m_bytes, 0);
    }
    ::ftruncate(fd, static_cast<off_t>(m_size));
    const timespec times[2] = {m_old.st_atim, m_old.st_mtim};
    ::futimens(fd, times);
    ::fsync(fd);
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

} // namespace

void InPlaceSave::run(const SaveContent& content) {
    const SaveTarget& target = m_target;
    const UniqueFd fd(::openat(target.dir.get(), target.name.c_str(),
                               O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat now {};
    if (!fd.valid() || ::fstat(fd.get(), &now) != 0 || !sameFile(now, target.old)) {
        throw TableError::cannotCreate(target.shownPath);
    }
    // The writers' lock before the table is measured and its bytes kept: readers that
    // take a shared lock wait, and so does this save for a writer that holds it, which
    // may change the table until it lets go; one that keeps it gets the table unchanged.
    struct stat named {};
    if (lockFor(target.file.get(), LOCK_EX) == Lock::Held || ::fstat(fd.get(), &now) != 0 ||
        ::fstatat(target.dir.get(), target.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, now)) {
        throw TableError::cannotCreate(target.shownPath);
    }
    KeptBytes kept(target.dir.get(), fd.get(), now);

    try {
        std::uint64_t written = 0;
        content([&](std::string_view piece) {
            if (!writeAllAt(fd.get(), piece, written)) {
                throw TableError::failedToSave();
            }
            written += piece.size();
        });
        if (::ftruncate(fd.get(), static_cast<off_t>(written)) != 0 || ::fsync(fd.get()) != 0) {
            throw TableError::failedToSave();
        }
    } catch (...) {
        kept.putBack(fd.get());
        throw TableError::failedToSave();
    }
}

} // namespace quorvel
