#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::platform {

// A JPEG picture that cannot be decoded: damaged, truncated or of a kind we refuse.
class JpegError : public std::runtime_error {
public:
    explicit JpegError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quorvel::platform
