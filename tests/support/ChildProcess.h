#pragma once

// POSIX only: limits that must not reach the test runner are set in a child process.
#include <csignal>
#include <cstddef>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

// Runs action in a child process and gives its exit status, or -1 when it did not exit
// normally.
inline int inChild(const std::function<int()>& action) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(action());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The same with files limited to bytes, as a full disk would stop them: a write past the
// limit fails instead of raising SIGXFSZ. Exit status 10: the limit could not be set.
inline int inChildWithFileSizeLimit(std::size_t bytes, const std::function<int()>& action) {
    return inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        return action();
    });
}

} // namespace quorvel::test
