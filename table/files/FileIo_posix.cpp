#include "table/files/FileIo.h"
#include "table/files/PosixFiles.h"
#include "table/files/TableError.h"
#include "table/files/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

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
    // Writers that take either lock (flock's, or a record lock of lockf and fcntl) wait
    // while the table is read; where one holds it on and on, the table is not read.
    if (posix::lockFor(fd, LOCK_SH) == posix::Lock::Held) {
        throw TableError::cannotOpen(path);
    }
    // The files of /proc and /sys tell a size of 0 whatever they hold: such a file is no
    // table, and never taken for an empty one.
    char first = 0;
    if (st.st_size == 0 && ::pread(fd, &first, 1, 0) != 0) {
        throw TableError::failedToLoad();
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_opened = posix::stampOf(st);
}

FileReader::~FileReader() = default;

bool FileReader::unchanged() const {
    // The file it holds, and the one its path names now.
    struct stat now {};
    return ::fstat(m_native->fd.get(), &now) == 0 && posix::stampOf(now) == m_opened &&
           stampOfFile(m_native->path) == m_opened;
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

std::optional<FileStamp> stampOfFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return posix::stampOf(st);
}

} // namespace quorvel
