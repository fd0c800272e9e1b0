#include "tests/support/ProgramCopy.h"

#include <filesystem>

namespace quorvel::test {

namespace fs = std::filesystem;

ProgramCopy::ProgramCopy(const std::string& program)
    : m_path(m_dir.file(fs::path(program).filename().string())) {
    const auto everyoneMayRun = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    fs::permissions(m_dir.path(), everyoneMayRun);
    fs::copy_file(program, m_path);
    fs::permissions(m_path, everyoneMayRun);
}

} // namespace quorvel::test
