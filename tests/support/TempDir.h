#pragma once

#include <string>
#include <string_view>

namespace quorvel::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }
    // Names of what the folder holds, sorted.
    std::string listing() const;

    static void write(const std::string& path, std::string_view content);
    static std::string read(const std::string& path);

private:
    std::string m_path;
};

} // namespace quorvel::test
