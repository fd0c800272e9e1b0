#pragma once

#include "FileIo.h"

#include <string>
#include <sys/stat.h>

namespace quorvel::posix {

// The usual way of a save: the content goes into a new file beside the table, which is
// flushed to disk and only then renamed over it. The new file takes the table's owner,
// group, permission bits and extended attributes, so that it is the same table to
// everyone; it is made unnamed (O_TMPFILE) where the file system can, so that a save
// killed part way leaves nothing behind.
class ReplacingSave {
public:
    enum class Outcome { Saved, NeedsInPlace };

    // old: the table as it is now, nullptr when there is none yet. shownPath: the path
    // the user gave, for the messages.
    ReplacingSave(int dirFd, std::string name, std::string target, const struct stat* old,
                  std::string shownPath);

    // NeedsInPlace when the new file could not keep the table's identity or could not be
    // put in its place (a folder that takes no new file, a bind mount); nothing on disk
    // was then changed. Other failures throw TableError.
    Outcome run(const SaveContent& content);

private:
    bool keepIdentity(int fd) const;
    bool keepExtendedAttributes(int fd) const;
    Outcome refused(int error) const;

    int m_dirFd;
    std::string m_name;
    std::string m_target;
    const struct stat* m_old;
    std::string m_shownPath;
};

} // namespace quorvel::posix
