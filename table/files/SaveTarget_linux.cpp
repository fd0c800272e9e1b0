#include "table/files/PosixFiles.h"
#include "table/files/SaveTarget.h"
#include "table/files/TableError.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <string_view>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

using posix::Lock;
using posix::lockFor;
using posix::sameFile;

// As many links as the system follows in one path.
constexpr int MostLinks = 40;
// Another program's save may put a new file in the table's place while this one looks
// for it or waits for its lock; the table is then looked for anew, a few times at most.
constexpr int Attempts = 5;

// path cut at its last slash: the folder ("." when there is none) and the name after it.
void split(std::string_view path, std::string& folder, std::string& name) {
    folder = posix::folderOf(path);
    const std::size_t slash = path.rfind('/');
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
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
// read-only. Nor where the system would refuse the user's own creating open of it, as a
// shell's redirect is refused: fs.protected_regular keeps another user's file in a sticky
// folder that anyone (or, at 2, a group) may write from everyone but its owner, root too.
bool mayWrite(const SaveTarget::Native& table) {
    if (::geteuid() == 0 && (table.old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    if (::faccessat(table.dir.get(), table.name.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    // Without O_TRUNC the open changes nothing; the file is there, so O_CREAT makes none.
    const UniqueFd created(
        ::openat(table.dir.get(), table.name.c_str(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    return created.valid() || (errno != EACCES && errno != EPERM);
}

// Mount IDs and the folder's append-only and immutable flags, where the system tells them.
struct Placement {
    bool known = false;
    std::uint64_t mount = 0;
    bool appendOnly = false;
    bool immutable = false;
};

Placement placementOf(int fd) {
    Placement placement;
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0) {
        return placement;
    }
    placement.known = (sx.stx_mask & STATX_MNT_ID) != 0;
    placement.mount = sx.stx_mnt_id;
    placement.appendOnly = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_APPEND) != 0;
    placement.immutable = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    // A file system that tells no attributes through statx may still tell its flags.
    int flags = 0;
    if ((sx.stx_attributes_mask & STATX_ATTR_APPEND) == 0) {
        const UniqueFd opened(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.valid() && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            placement.appendOnly = (flags & FS_APPEND_FL) != 0;
            placement.immutable = (flags & FS_IMMUTABLE_FL) != 0;
        }
    }
    return placement;
}

// What speaks against replacing the table, as far as it shows before anything is
// written. Not the devices of file and folder: an overlay reports another one for each of
// its files than for its folders, though it renames them well.
InPlaceReason inPlaceReasonOf(const SaveTarget::Native& table) {
    if (table.old.st_nlink > 1) {
        return InPlaceReason::SecondLink;
    }
    const Placement folder = placementOf(table.dir.get());
    const Placement file = placementOf(table.file.get());
    if (folder.known && file.known && folder.mount != file.mount) {
        return InPlaceReason::OwnMount;
    }
    if (folder.appendOnly) {
        return InPlaceReason::AppendOnlyFolder;
    }
    if (folder.immutable) {
        return InPlaceReason::FolderTakesNoFile;
    }
    return InPlaceReason::None;
}

// Opens the existing table that was found for its lock, waits for a writer that holds it,
// and only then measures it. false when another file took its name meanwhile.
bool takeTable(SaveTarget::Native& table, const struct stat& found, const std::string& shown) {
    const int dirFd = table.dir.get();
    const char* name = table.name.c_str();
    // For reading, or for writing where it may only be written: either holds the lock.
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    table.file.reset(::openat(dirFd, name, O_RDONLY | Flags));
    if (!table.file.valid() && errno == EACCES) {
        table.file.reset(::openat(dirFd, name, O_WRONLY | Flags));
    }
    struct stat opened {};
    if (!table.file.valid() || ::fstat(table.file.get(), &opened) != 0 ||
        !sameFile(opened, found)) {
        if (!table.file.valid() && errno != ELOOP && errno != ENOENT) {
            throw TableError::cannotCreate(shown);
        }
        return false;
    }
    if (lockFor(table.file.get(), LOCK_SH) == Lock::Held) {
        throw TableError::cannotCreate(shown);
    }
    struct stat named {};
    if (::fstat(table.file.get(), &table.old) != 0 ||
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, table.old)) {
        return false;
    }
    if (!mayWrite(table)) {
        throw TableError::cannotCreate(shown);
    }
    return true;
}

} // namespace

SaveTarget::SaveTarget(const std::string& path)
    : m_shownPath(path), m_native(std::make_unique<Native>()) {
    Native& table = *m_native;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // The system opens the path first, as any program would: what it refuses here is
        // refused. O_PATH: a table that may be written but not read is still found.
        const UniqueFd opened(::open(path.c_str(), O_PATH | O_CLOEXEC));
        if (!opened.valid() && errno != ENOENT) {
            throw TableError::cannotCreate(path);
        }
        if (!locate(path, table.dir, table.name)) {
            throw TableError::cannotCreate(path);
        }
        struct stat named {};
        const bool isNamed =
            ::fstatat(table.dir.get(), table.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
        if (!opened.valid()) {
            // A new file: where no file is yet, or where a dangling link points.
            if (!isNamed && errno == ENOENT) {
                m_exists = false;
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
        m_exists = true;
        if (takeTable(table, st, path)) {
            m_inPlace = inPlaceReasonOf(table);
            return;
        }
    }
    throw TableError::cannotCreate(path);
}

SaveTarget::~SaveTarget() = default;

} // namespace quorvel
