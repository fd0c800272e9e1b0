#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel::test {

// Makes a file system of kind (btrfs, ext4, ...) in the image file image, size bytes large,
// and runs action in a child process of its own mount namespace, where it is mounted at
// folder through a loop device; the mount and the loop device go with the child. Gives what
// action gave, or "skip: why" where the machine cannot (no root, no mkfs for the kind, no
// loop devices). The test programs of every build take turns at the loop devices through
// a lock on /dev/loop-control.
std::string withLoopFileSystem(const std::string& kind, std::uint64_t size,
                               const std::string& image, const std::string& folder,
                               const std::function<std::string()>& action);

} // namespace quorvel::test
