#pragma once

#include "tests/support/TempDir.h"

#include <string>

namespace quorvel::test {

// A copy of a built program in a fresh folder that every user may enter, for a test that
// runs it as another user: the build itself may lie where only its owner may go (a clone
// in /root, which is 0700). The folder goes with the copy.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& program);

    const std::string& path() const { return m_path; }

private:
    TempDir m_dir;
    std::string m_path;
};

} // namespace quorvel::test
