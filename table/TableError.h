#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Every failure of loading or saving a table. The message is what the user reads,
// without the closing full stop (see errorText).
class TableError : public std::runtime_error {
public:
    explicit TableError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel
