#pragma once

// POSIX only: what must not reach the test runner (a limit, another user) happens in a
// child process.
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace quorvel::test {

// A user and the one group it is in.
struct User {
    uid_t uid;
    gid_t gid;
};

// Ordinary users with no rights on the test's files: nobody, and one more for a file or
// link that belongs to someone else.
inline constexpr User Nobody{65534, 65534};
inline constexpr User Other{65533, 65533};

// The status of a child whose action threw: a child never returns into the test program.
inline constexpr int ThrewStatus = 125;

// Runs action in a child process and gives its exit status, or -1 when it did not exit
// normally.
int inChild(const std::function<int()>& action);

// Runs action in a child process and gives back the text it returned, or "(child died)"
// when the child did not finish (a crash, a signal, an exception).
std::string textFromChild(const std::function<std::string()>& action);

// Makes this process user, in the user's group and no other (a process that is that user
// already stays as it is); false (errno set) when it may not, as only root may.
bool becomeUser(User user);

// Runs action in a child process that has become user, and gives back what it returned;
// "(cannot become the user)" when it could not, "(child died)" when it did not finish.
std::string asUser(User user, const std::function<std::string()>& action);

// Why user may not reach path for what access(2) asks (R_OK, X_OK: every folder above it
// entered), in words; "" when they may. A test that gives another user a file says so
// when the user cannot reach it (a temporary folder inside a 0700 home).
std::string whyUserCannotReach(User user, const std::string& path, int access);

// Allows this process's user no process beyond those it has, so that no thread can be
// started: a container's limit, or a user who has reached ulimit -u. Root is not held to
// it; a process that became another user is. False (errno set) when it cannot be set.
bool allowNoMoreProcesses();

// Runs action in a child with files limited to bytes, as a full disk would stop them: a
// write past the limit fails instead of raising SIGXFSZ. Exit status 10: the limit could
// not be set.
int inChildWithFileSizeLimit(std::size_t bytes, const std::function<int()>& action);

} // namespace quorvel::test
