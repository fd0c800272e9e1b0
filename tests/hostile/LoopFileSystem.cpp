#include "tests/hostile/LoopFileSystem.h"

#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvel::test {

namespace {

// The turn at the loop devices is a lock on the device that hands them out, which every
// build's tests share and which leaves no file behind.
constexpr const char* TurnFile = "/dev/loop-control";

// Runs the program with its arguments, its output discarded; true when it ended with 0.
bool run(const std::vector<std::string>& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string mkfsOf(const std::string& kind) {
    for (const char* folder : {"/usr/sbin/", "/sbin/"}) {
        const std::string program = folder + std::string("mkfs.") + kind;
        if (::access(program.c_str(), X_OK) == 0) {
            return program;
        }
    }
    return "";
}

} // namespace

std::string withLoopFileSystem(const std::string& kind, std::uint64_t size,
                               const std::string& image, const std::string& folder,
                               const std::function<std::string()>& action) {
    if (::geteuid() != 0) {
        return "skip: only root may mount";
    }
    const std::string mkfs = mkfsOf(kind);
    if (mkfs.empty()) {
        return "skip: no mkfs." + kind + " (scripts/install-deps.sh installs it)";
    }
    if (::access("/dev/loop-control", W_OK) != 0) {
        return "skip: no loop devices here (/dev/loop-control)";
    }
    std::ofstream(image).close();
    std::filesystem::resize_file(image, size);
    std::vector<std::string> make = {mkfs, "-q"};
    if (kind == "btrfs") {
        // Data and metadata in the same blocks, as small btrfs disks have them.
        make.insert(make.end(), {"-f", "--mixed"});
    }
    make.push_back(image);
    if (!run(make)) {
        return "skip: " + mkfs + " failed";
    }
    return textFromChild([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("skip: ") + std::strerror(errno);
        }
        const int turn = ::open(TurnFile, O_RDONLY | O_CLOEXEC);
        if (turn < 0 || ::flock(turn, LOCK_EX) != 0) {
            return std::string("skip: no turn at the loop devices: ") + std::strerror(errno);
        }
        const bool mounted = run({"mount", "-o", "loop", image, folder});
        ::close(turn);
        if (!mounted) {
            return "skip: " + kind + " cannot be mounted through a loop device here";
        }
        return action();
    });
}

} // namespace quorvel::test
