#include "FileIo.h"
#include "TableError.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits.h>
#include <new>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {

namespace {

// Closes the descriptor it owns; release() hands it over for a checked close.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Removes the temporary file unless the save went through.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : m_path(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    void keep() { m_path.clear(); }

private:
    std::string m_path;
};

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A large file read into 4 KiB pages spends more time in page faults than in reading;
// huge pages, where the system has them, take that away. Only a hint.
void adviseHugePages(char* data, std::size_t size) {
    constexpr std::uintptr_t HugePage = 2u << 20;
    if (size < 4 * HugePage) {
        return;
    }
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(data) + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(HugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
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

mode_t modeForNewFile() {
    // umask can only be read by setting it; the program has a single thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileReader::FileReader(const std::string& path)
    // O_NONBLOCK so that opening a FIFO cannot wait for a writer; it is refused below.
    : m_path(path), m_handle(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st {};
    const int fd = static_cast<int>(m_handle);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw TableError::cannotOpen(path);
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_opened = stampOf<Stamp>(st);
}

void FileReader::ensureUnchanged() const {
    struct stat now {};
    struct stat named {};
    if (::fstat(static_cast<int>(m_handle), &now) != 0 || stampOf<Stamp>(now) != m_opened ||
        ::stat(m_path.c_str(), &named) != 0 || stampOf<Stamp>(named) != m_opened) {
        throw TableError::failedToLoad();
    }
}

FileReader::~FileReader() {
    ::close(static_cast<int>(m_handle));
}

std::size_t FileReader::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_handle), data, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw TableError::failedToLoad();
        }
    }
}

std::size_t FileReader::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    for (;;) {
        const ssize_t got =
            ::pread(static_cast<int>(m_handle), data, size, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw TableError::failedToLoad();
        }
    }
}

std::string readRegularFile(const std::string& path) {
    FileReader file(path);
    try {
        // Sized once from the size at opening; a file that grows while it is read is read
        // to its end through a small buffer, so that the usual case never copies the
        // content.
        std::string content;
        content.reserve(static_cast<std::size_t>(file.sizeWhenOpened()));
        adviseHugePages(content.data(), content.capacity());
        content.resize(static_cast<std::size_t>(file.sizeWhenOpened()));
        std::size_t used = 0;
        char more[65536];
        for (;;) {
            const bool full = used == content.size();
            char* into = full ? more : content.data() + used;
            const std::size_t room = full ? sizeof more : content.size() - used;
            const std::size_t got = file.read(into, room);
            if (got == 0) {
                break;
            }
            if (full) {
                content.append(more, got);
            }
            used += got;
        }
        content.resize(used);
        file.ensureUnchanged();
        return content;
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
}

void replaceFileWith(const std::string& path, const SaveContent& content) {
    const std::string target = finalTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        throw TableError::cannotCreate(path);
    }

    std::string tempPath = target + ".XXXXXX";
    Fd fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        throw TableError::cannotCreate(path);
    }
    TempFileGuard guard(tempPath);
    const mode_t mode = exists ? (st.st_mode & 07777) : modeForNewFile();
    if (::fchmod(fd.get(), mode) != 0) {
        throw TableError::cannotCreate(path);
    }

    content([&](std::string_view piece) {
        if (!writeAll(fd.get(), piece)) {
            throw TableError::failedToSave();
        }
    });
    if (::fsync(fd.get()) != 0) {
        throw TableError::failedToSave();
    }
    // A failing close may be the first report of a lost write, so it is checked.
    if (::close(fd.release()) != 0 || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        throw TableError::failedToSave();
    }
    guard.keep();

    // Make the rename itself durable; the new content is already safe either way.
    Fd dir(::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

} // namespace quorvel
