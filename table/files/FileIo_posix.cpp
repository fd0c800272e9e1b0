#include "table/files/FileIo.h"
#include "table/files/InPlaceSave.h"
#include "table/files/PosixFiles.h"
#include "table/files/ReplacingSave.h"
#include "table/files/SaveTarget.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"
#include "table/files/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

// The stamp of a file as stat gives it.
template <class Stamp> Stamp stampOf(const struct stat& st) {
    Stamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.file = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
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
    findSaveTarget(path, target);
    if (target.exists) {
        removeStaleTemporaries(target);
    }
    if (!target.inPlace && ReplacingSave(target).run(content) == ReplacingSave::Outcome::Saved) {
        return;
    }
    InPlaceSave(target).run(content);
}

} // namespace quorvel
