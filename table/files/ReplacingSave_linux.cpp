#include "table/files/PosixFiles.h"
#include "table/files/ReplacingSave.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryGuard.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::writeAllAt;

// Why the folder took no new file, where the save can still write into the table itself.
InPlaceReason refusal(int error) {
    if (error == ENAMETOOLONG) {
        return InPlaceReason::NameTooLong;
    }
    return error == EACCES || error == EPERM || error == EROFS ? InPlaceReason::FolderTakesNoFile
                                                               : InPlaceReason::None;
}

// Includes the access control list, which the system keeps as an extended attribute.
bool keepExtendedAttributes(int from, int fd) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP || errno == ENOSYS;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    std::string value;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* attribute = names.c_str() + at;
        ssize_t size = ::fgetxattr(from, attribute, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        size = ::fgetxattr(from, attribute, value.data(), value.size());
        if (size < 0 ||
            ::fsetxattr(fd, attribute, value.data(), static_cast<std::size_t>(size), 0) != 0) {
            return false;
        }
    }
    return true;
}

// The flags (chattr) that a file may carry of its own and a new one can be given: not
// those the file system keeps for itself, nor append-only and immutable, which no save
// replaces.
constexpr int KeptFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                          FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                          FS_NOCOW_FL | FS_DAX_FL;

// Before a byte is written: compression and copy-on-write take hold only on an empty file.
bool keepFlags(int from, int fd) {
    int old = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &old) != 0) {
        // A file system without them.
        return errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS;
    }
    int made = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &made) != 0) {
        return false;
    }
    // Those the new file took from its folder go too.
    const int wanted = (made & ~KeptFlags) | (old & KeptFlags);
    return wanted == made || ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0;
}

// The new file takes the table's owner, group, permission bits, flags and extended
// attributes: its access control list among them, and where root saves, those of the
// trusted and security kinds too. false where one cannot be given. A new table is what
// any program makes there: the file was made with mode 0666, as the umask or the folder's
// default access control list has it.
bool keepIdentity(const SaveTarget& target, int fd) {
    if (!target.exists()) {
        return true;
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    const SaveTarget::Native& table = target.native();
    const struct stat& old = table.old;
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (!keepFlags(table.file.get(), fd)) {
        return false;
    }
    // The list the file took from the folder's default one is not the table's: the table
    // keeps its own, or none.
    if (::fremovexattr(fd, "system.posix_acl_access") != 0 && errno != ENODATA &&
        errno != EOPNOTSUPP) {
        return false;
    }
    // The bits last, as the table has them beside its list.
    return keepExtendedAttributes(table.file.get(), fd) && ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

InPlaceReason ReplacingSave::run(const SaveContent& content, FileStamp& saved) {
    const SaveTarget& target = m_target;
    const int dirFd = target.native().dir.get();
    const char* name = target.native().name.c_str();
    const auto refused = [&](int error) {
        if (const InPlaceReason reason = refusal(error);
            target.exists() && reason != InPlaceReason::None) {
            return reason;
        }
        throw TableError::cannotCreate(target.shownPath());
    };
    Temporary temporary;
    TemporaryGuard guard([&] { ::unlinkat(dirFd, temporary.name.c_str(), 0); });
    if (!makeTemporary(target, temporary)) {
        return refused(errno);
    }
    if (!temporary.unnamed) {
        guard.arm();
    }
    const int fd = temporary.file.get();
    // Only an existing table has an identity to keep.
    if (!keepIdentity(target, fd)) {
        return InPlaceReason::IdentityNotKept;
    }

    std::uint64_t written = 0;
    content([&](std::string_view piece) {
        if (!writeAllAt(fd, piece, written)) {
            throw TableError::failedToSave();
        }
        written += piece.size();
    });
    struct stat made {};
    if (::fsync(fd) != 0 || ::fstat(fd, &made) != 0) {
        throw TableError::failedToSave();
    }
    if (temporary.unnamed) {
        if (!nameTemporary(target, temporary)) {
            if (errno == ENAMETOOLONG && target.exists()) {
                return InPlaceReason::NameTooLong;
            }
            throw TableError::failedToSave();
        }
        guard.arm();
    }
    if (::renameat(dirFd, temporary.name.c_str(), dirFd, name) != 0) {
        // A bind-mounted table, one on another file system, a sticky folder that keeps
        // another's file: the table cannot be replaced, but it can be written.
        const int error = errno;
        if (target.exists() && (error == EXDEV || error == EBUSY)) {
            return InPlaceReason::OwnMount;
        }
        if (target.exists() && (error == EPERM || error == EACCES)) {
            return InPlaceReason::RenameRefused;
        }
        throw TableError::failedToSave();
    }
    guard.keep();
    // The temporary's lock is the table's now: a save or a Load of it need not wait for it.
    ::flock(fd, LOCK_UN);
    saved = posix::stampOf(made);

    // Make the rename itself durable; the new content is already safe either way.
    const UniqueFd dir(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
    return InPlaceReason::None;
}

} // namespace quorvel
