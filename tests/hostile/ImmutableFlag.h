#pragma once

#include <string>

namespace quorvel::test {

// Marks a file or folder immutable (chattr +i) for as long as it lives. Not even root
// may then write, rename, replace or remove it, or create anything in such a folder,
// which makes it the one way a test run as root can refuse those to the program.
// Needs a file system with the flag and the right to set it; see isSet().
class ImmutableFlag {
public:
    explicit ImmutableFlag(std::string path);
    ImmutableFlag(const ImmutableFlag&) = delete;
    ImmutableFlag& operator=(const ImmutableFlag&) = delete;
    ~ImmutableFlag();

    bool isSet() const { return m_set; }

private:
    bool change(bool immutable) const;

    std::string m_path;
    bool m_set = false;
};

} // namespace quorvel::test
