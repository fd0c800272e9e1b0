#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

// The child's status from action: it never returns into the test program, not even
// through an exception.
int statusOf(const std::function<int()>& action) {
    try {
        return action();
    } catch (...) {
        return ThrewStatus;
    }
}

} // namespace

int inChild(const std::function<int()>& action) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(statusOf(action));
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string textFromChild(const std::function<std::string()>& action) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "(no pipe)";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::_exit(statusOf([&] {
            const std::string answer = action();
            for (std::size_t done = 0; done < answer.size();) {
                const ssize_t wrote =
                    ::write(pipeFds[1], answer.data() + done, answer.size() - done);
                if (wrote <= 0) {
                    return 1;
                }
                done += static_cast<std::size_t>(wrote);
            }
            return 0;
        }));
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "(child died)";
    }
    return answer;
}

bool becomeUser(User user) {
    if (::geteuid() == user.uid && ::getegid() == user.gid) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

std::string asUser(User user, const std::function<std::string()>& action) {
    return textFromChild(
        [&]() -> std::string { return becomeUser(user) ? action() : "(cannot become the user)"; });
}

std::string whyUserCannotReach(User user, const std::string& path, int access) {
    const std::string why = asUser(user, [&]() -> std::string {
        return ::access(path.c_str(), access) == 0 ? "" : std::strerror(errno);
    });
    return why.empty()
               ? ""
               : "the user " + std::to_string(user.uid) + " cannot reach " + path + ": " + why;
}

bool allowNoMoreProcesses() {
    const rlimit none{1, 1};
    return ::setrlimit(RLIMIT_NPROC, &none) == 0;
}

int inChildWithFileSizeLimit(std::size_t bytes, const std::function<int()>& action) {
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
