#pragma once

#include <linux/fs.h>
#include <string>

namespace quorvel::test {

// Marks a file or folder immutable (chattr +i) for as long as it lives. Not even root
// may then write, rename, replace or remove it, or create anything in such a folder,
// which makes it the one way a test run as root can refuse those to the program.
// Needs a file system with the flag and the right to set it; see isSet(). Another flag
// that only root may set, such as append-only (FS_APPEND_FL), can be given instead.
class ImmutableFlag {
public:
    explicit ImmutableFlag(std::string path, int flag = FS_IMMUTABLE_FL);
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;
    ~ImmutableFlag();

    bool isSet() const { return m_set; }

private:
    bool change(bool immutable) const;

    std::string m_path;
    int m_flag;
    bool m_set = false;
};

} // namespace quorvel::test
