#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// Every failure of loading or saving a table. The message is what the user reads,
// without the closing full stop (see errorText). The four messages live here, once, with
// the one that tells of a save in place that could not put the old bytes back.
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
    // A failed save could not put the table at path back as it was: its old bytes are in
    // the file keptAt, or were kept nowhere (keptAt empty).
    static TableError failedToSaveNotPutBack(const std::string& path, const std::string& keptAt) {
        std::string text = "Failed to Save Stream. " + path + " could not be put back as it was; ";
        text += keptAt.empty() ? "its old content could not be kept"
                               : "its old content is in " + keptAt;
        return TableError(text);
    }

private:
    static TableError withPath(std::string_view message, const std::string& path) {
        std::string text(message);
        text.replace(text.find("%s"), 2, path);
        return TableError(text);
    }
};

} // namespace quorvel
