#include "table/files/InPlaceSave.h"
#include "table/files/KeptBytes.h"
#include "table/files/PosixFiles.h"
#include "table/files/TableError.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::Lock;
using posix::lockFor;
using posix::sameFile;
using posix::writeAllAt;

// File systems that write every overwritten block anew elsewhere (btrfs, ZFS, bcachefs):
// writing over a table takes as much room as its new bytes.
bool copiesOnWrite(int fd) {
    constexpr unsigned long ZfsMagic = 0x2fc12fc1;
    constexpr unsigned long BcachefsMagic = 0xca451a4e;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == BTRFS_SUPER_MAGIC || type == ZfsMagic || type == BcachefsMagic;
}

// Makes sure that the disk has room for size new bytes of the table open as fd before its
// first byte is overwritten, where the file system can tell: "Failed to Save Stream" when
// it has not. Elsewhere a full disk stops the write part way, and the old bytes go back.
void ensureRoom(int fd, std::uint64_t oldSize, std::uint64_t size, bool sharesBlocks) {
    std::uint64_t needed = 0;
    if (sharesBlocks || copiesOnWrite(fd)) {
        // The new blocks, and a little for the file system's own records of them.
        constexpr std::uint64_t Records = std::uint64_t{1} << 20;
        needed = size + size / 32 + Records;
    } else {
        // The old blocks are written over where they lie: only growth takes room, and
        // reserved now, the write cannot run out of it.
        if (size <= oldSize) {
            return;
        }
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                        static_cast<off_t>(size - oldSize)) == 0) {
            return;
        }
        if (errno == ENOSPC || errno == EDQUOT) {
            throw TableError::failedToSave();
        }
        needed = size - oldSize;
    }
    struct statvfs vfs {};
    if (::fstatvfs(fd, &vfs) == 0 &&
        static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize < needed) {
        throw TableError::failedToSave();
    }
}

} // namespace

FileStamp InPlaceSave::run(const SaveContent& content) {
    SaveTarget::Native& table = m_target.native();
    const std::string& shown = m_target.shownPath();
    table.written.reset(::openat(table.dir.get(), table.name.c_str(),
                                 O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const int fd = table.written.get();
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0 || !sameFile(now, table.old)) {
        throw TableError::cannotCreate(shown);
    }
    // The writers' locks before the table is measured and its bytes kept: readers that
    // take a shared lock wait, and so does this save for a writer that holds one, which
    // may change the table until it lets go; one that keeps it gets the table unchanged.
    // The exclusive record lock needs the descriptor open for writing: the shared locks
    // of the other go first.
    posix::unlock(table.file.get());
    struct stat named {};
    if (lockFor(fd, LOCK_EX) == Lock::Held || ::fstat(fd, &now) != 0 ||
        ::fstatat(table.dir.get(), table.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, now)) {
        throw TableError::cannotCreate(shown);
    }
    table.old = now;
    const std::uint64_t size = sizeOf(content);
    KeptBytes kept(m_target);
    ensureRoom(fd, static_cast<std::uint64_t>(now.st_size), size, kept.sharesBlocks());

    struct stat saved {};
    try {
        std::uint64_t written = 0;
        content([&](std::string_view piece) {
            if (!writeAllAt(fd, piece, written)) {
                throw TableError::failedToSave();
            }
            written += piece.size();
        });
        if (::ftruncate(fd, static_cast<off_t>(written)) != 0 || ::fsync(fd) != 0 ||
            ::fstat(fd, &saved) != 0) {
            throw TableError::failedToSave();
        }
    } catch (...) {
        kept.failSave();
    }
    return posix::stampOf(saved);
}

} // namespace quorvel
