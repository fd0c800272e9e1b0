#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// Every failure of loading or saving a table. The message is what the user reads,
// without the closing full stop (see errorText). The four messages live here, once.
class TableError : public std::runtime_error {
public:
    explicit TableError(const std::string& message) : std::runtime_error(message) {}

    static TableError cannotOpen(const std::string& path) {
        return withPath("Cannot open file %s", path);
    }
    static TableError failedToLoad() { return TableError("Failed to Load Stream"); }
    static TableError cannotCreate(const std::string& path) {
        return withPath("Cannot create file %s", path);
    }
    static TableError failedToSave() { return TableError("Failed to Save Stream"); }

private:
    static TableError withPath(std::string_view message, const std::string& path) {
        std::string text(message);
        text.replace(text.find("%s"), 2, path);
        return TableError(text);
    }
};

} // namespace quorvel
