#include "table/files/KeptBytes.h"
#include "table/files/MemoryCheck.h"
#include "table/files/PosixFiles.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::copyBytes;
using posix::writeAllAt;

// The path of the folder open as dirFd, as the system names it; fallback where it cannot.
std::string folderPath(int dirFd, const std::string& fallback) {
    std::string path(PATH_MAX, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
    const ssize_t length = ::readlink(self.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return fallback;
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
}

} // namespace

struct KeptBytes::Native {
    struct stat old {};
    std::uint64_t size = 0;
    UniqueFd copy;       // the kept bytes, unnamed, where they went to disk
    UniqueFd elsewhere;  // the user's temporary folder, where the copy went there
    bool shared = false; // the copy shares the table's blocks
    std::string bytes;   // the kept bytes, where they stayed in memory
    std::string buffer;  // for copying them
};

namespace {

// Keeps the bytes of fd in an unnamed file in the folder dirFd: shared where the file
// system can, else copied. false where the folder takes no file or has no room.
bool keepOnDisk(KeptBytes::Native& kept, int dirFd, int fd) {
    UniqueFd copy(::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!copy.valid()) {
        return false;
    }
    kept.shared = ::ioctl(copy.get(), FICLONE, fd) == 0;
    if (!kept.shared && !copyBytes(fd, copy.get(), kept.size, kept.buffer)) {
        return false;
    }
    kept.copy = std::move(copy);
    return true;
}

} // namespace

KeptBytes::KeptBytes(SaveTarget& target) : m_target(target), m_native(std::make_unique<Native>()) {
    Native& kept = *m_native;
    const SaveTarget::Native& table = target.native();
    const int fd = table.written.get();
    kept.old = table.old;
    kept.size = static_cast<std::uint64_t>(table.old.st_size);
    kept.buffer.resize(
        static_cast<std::size_t>(std::clamp<std::uint64_t>(kept.size, 1, CopyPiece)));
    if (keepOnDisk(kept, table.dir.get(), fd)) {
        return;
    }
    // The folder takes no file, or has no room: the user's temporary folder may.
    UniqueFd folder(::open(posix::userTemporaryFolder().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid() && keepOnDisk(kept, folder.get(), fd)) {
        kept.elsewhere = std::move(folder);
        return;
    }
    // Memory it is, where there is enough; else the save ends before the table is touched.
    if (!canHoldInMemory(kept.size)) {
        throw TableError::failedToSave();
    }
    kept.bytes.resize(static_cast<std::size_t>(kept.size));
    std::uint64_t done = 0;
    while (done < kept.size) {
        const ssize_t got = ::pread(fd, kept.bytes.data() + done, kept.bytes.size() - done,
                                    static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw TableError::failedToSave();
        }
        done += static_cast<std::uint64_t>(got);
    }
}

KeptBytes::~KeptBytes() = default;

bool KeptBytes::sharesBlocks() const {
    return m_native->shared;
}

bool KeptBytes::putBack() {
    Native& kept = *m_native;
    const int fd = m_target.native().written.get();
    bool back = false;
    if (kept.copy.valid()) {
        // Sharing the copy's blocks again takes no room, where the file system can.
        back = ::ioctl(fd, FICLONE, kept.copy.get()) == 0 ||
               copyBytes(kept.copy.get(), fd, kept.size, kept.buffer);
    } else {
        back = writeAllAt(fd, kept.bytes, 0);
    }
    // Cut where the failed write made it longer.
    struct stat now {};
    if (!back || ::fstat(fd, &now) != 0 ||
        (static_cast<std::uint64_t>(now.st_size) != kept.size &&
         ::ftruncate(fd, static_cast<off_t>(kept.size)) != 0)) {
        return false;
    }
    const timespec times[2] = {kept.old.st_atim, kept.old.st_mtim};
    ::futimens(fd, times);
    return ::fsync(fd) == 0;
}

std::string KeptBytes::keepForUser() {
    Native& kept = *m_native;
    const SaveTarget::Native& table = m_target.native();
    const std::string beside = folderPath(table.dir.get(), posix::folderOf(m_target.shownPath()));
    const std::string temporaryFolder = posix::userTemporaryFolder();
    if (kept.copy.valid()) {
        const int dirFd = kept.elsewhere.valid() ? kept.elsewhere.get() : table.dir.get();
        for (int attempt = 0; attempt < KeptNameAttempts; ++attempt) {
            const std::string name = keptName<char>(table.name, attempt, NAME_MAX);
            if (posix::nameUnnamed(kept.copy.get(), dirFd, name)) {
                return (kept.elsewhere.valid() ? temporaryFolder : beside) + "/" + name;
            }
            if (errno != EEXIST) {
                break;
            }
        }
    }
    // A file of its own with the bytes: beside the table, else in the temporary folder.
    const UniqueFd folder(::open(temporaryFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::pair<int, const std::string*> folders[] = {{table.dir.get(), &beside},
                                                          {folder.get(), &temporaryFolder}};
    for (const auto& [dirFd, path] : folders) {
        for (int attempt = 0; dirFd >= 0 && attempt < KeptNameAttempts; ++attempt) {
            const std::string name = keptName<char>(table.name, attempt, NAME_MAX);
            const UniqueFd file(::openat(
                dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!file.valid()) {
                if (errno == EEXIST) {
                    continue;
                }
                break;
            }
            const bool written =
                kept.copy.valid() ? copyBytes(kept.copy.get(), file.get(), kept.size, kept.buffer)
                                  : writeAllAt(file.get(), kept.bytes, 0);
            if (written && ::fsync(file.get()) == 0) {
                return *path + "/" + name;
            }
            ::unlinkat(dirFd, name.c_str(), 0);
            break;
        }
    }
    return "";
}

} // namespace quorvel
