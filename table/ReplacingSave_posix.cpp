#include "PosixFiles.h"
#include "ReplacingSave.h"
#include "SaveTemporary.h"
#include "TableError.h"
#include "UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>

namespace quorvel::posix {

namespace {

// Removes the named temporary unless the save went through. Arming it takes no memory, so
// that nothing can fail between naming the file and guarding the name.
class NameGuard {
public:
    NameGuard(int dirFd, const std::string& name) : m_dirFd(dirFd), m_name(name) {}
    NameGuard(const NameGuard&) = delete;
    NameGuard& operator=(const NameGuard&) = delete;
    ~NameGuard() {
        if (m_armed) {
            ::unlinkat(m_dirFd, m_name.c_str(), 0);
        }
    }
    void arm() noexcept { m_armed = true; }
    void keep() noexcept { m_armed = false; }

private:
    int m_dirFd;
    const std::string& m_name;
    bool m_armed = false;
};

mode_t modeForNewFile() {
    // umask can only be read by setting it; the window saves on its one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder takes no new file: the save can still write into the table itself.
bool folderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

} // namespace

ReplacingSave::ReplacingSave(int dirFd, std::string name, std::string target,
                             const struct stat* old, std::string shownPath)
    : m_dirFd(dirFd), m_name(std::move(name)), m_target(std::move(target)), m_old(old),
      m_shownPath(std::move(shownPath)) {}

ReplacingSave::Outcome ReplacingSave::refused(int error) const {
    if (m_old != nullptr && folderRefuses(error)) {
        return Outcome::NeedsInPlace;
    }
    throw TableError::cannotCreate(m_shownPath);
}

ReplacingSave::Outcome ReplacingSave::run(const SaveContent& content) {
    if (m_old != nullptr && temporaryLength(m_name) > NAME_MAX) {
        return Outcome::NeedsInPlace;
    }
    std::string tempName;
    NameGuard guard(m_dirFd, tempName);
    UniqueFd fd(::openat(m_dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    const bool unnamed = fd.valid();
    if (unnamed) {
        // Held until the rename, so that no other save takes its name for a stale one.
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // A file system without unnamed files.
        fd = createTemporary(m_dirFd, m_name, tempName);
        if (fd.valid()) {
            guard.arm();
        }
    }
    if (!fd.valid()) {
        return refused(errno);
    }
    if (!keepIdentity(fd.get())) {
        if (m_old != nullptr) {
            return Outcome::NeedsInPlace;
        }
        throw TableError::cannotCreate(m_shownPath);
    }

    std::uint64_t written = 0;
    content([&](std::string_view piece) {
        if (!writeAllAt(fd.get(), piece, written)) {
            throw TableError::failedToSave();
        }
        written += piece.size();
    });
    if (::fsync(fd.get()) != 0) {
        throw TableError::failedToSave();
    }
    if (unnamed) {
        if (!linkAsTemporary(fd.get(), m_dirFd, m_name, tempName)) {
            if (errno == ENAMETOOLONG && m_old != nullptr) {
                return Outcome::NeedsInPlace;
            }
            throw TableError::failedToSave();
        }
        guard.arm();
    }
    if (::renameat(m_dirFd, tempName.c_str(), m_dirFd, m_name.c_str()) != 0) {
        // A bind-mounted table, one on another file system, a sticky folder that keeps
        // another's file: the table cannot be replaced, but it can be written.
        const int error = errno;
        if (m_old != nullptr &&
            (error == EXDEV || error == EBUSY || error == EPERM || error == EACCES)) {
            return Outcome::NeedsInPlace;
        }
        throw TableError::failedToSave();
    }
    guard.keep();

    // Make the rename itself durable; the new content is already safe either way.
    const UniqueFd dir(::openat(m_dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
    return Outcome::Saved;
}

bool ReplacingSave::keepIdentity(int fd) const {
    if (m_old == nullptr) {
        return ::fchmod(fd, modeForNewFile()) == 0;
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    if ((made.st_uid != m_old->st_uid || made.st_gid != m_old->st_gid) &&
        ::fchown(fd, m_old->st_uid, m_old->st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, m_old->st_mode & 07777) == 0 && keepExtendedAttributes(fd);
}

// Includes the access control list, which the system keeps as an extended attribute.
bool ReplacingSave::keepExtendedAttributes(int fd) const {
    std::string names;
    for (;;) {
        const ssize_t size = ::listxattr(m_target.c_str(), nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP || errno == ENOSYS;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(m_target.c_str(), names.data(), names.size());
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
        ssize_t size = ::getxattr(m_target.c_str(), attribute, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        size = ::getxattr(m_target.c_str(), attribute, value.data(), value.size());
        if (size < 0 ||
            ::fsetxattr(fd, attribute, value.data(), static_cast<std::size_t>(size), 0) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace quorvel::posix
