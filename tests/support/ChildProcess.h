#pragma once

// POSIX only: limits that must not reach the test runner are set in a child process.
#include <csignal>
#include <cstddef>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

// Ordinary users with no rights on the test's files: nobody, and one more.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr uid_t Other = 65533;
constexpr gid_t OtherGroup = 65533;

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

// Runs action in a child process that has become the user uid of group gid (and of no
// other group; one that is that user already stays as it is), and gives back what it
// returned; "(child died)" when it did not finish.
inline std::string asUser(uid_t uid, gid_t gid, const std::function<std::string()>& action) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "(no pipe)";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string answer = "(cannot become the user)";
        if ((::geteuid() == uid && ::getegid() == gid) ||
            (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0)) {
            answer = action();
        }
        const ssize_t ignored = ::write(pipeFds[1], answer.data(), answer.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return "(child died)";
    }
    return answer;
}

} // namespace quorvel::test
