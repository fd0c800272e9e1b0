#include "tests/hostile/SyscallRefusal.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace quorvel::test {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t Arch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t Arch = 0;
#endif

// Installs filter, which begins with what checkArch gives.
bool install(std::vector<sock_filter> filter) {
    if (Arch == 0) {
        errno = ENOSYS;
        return false;
    }
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Lets every call of another architecture through; leaves the call's number loaded.
std::vector<sock_filter> checkArch() {
    return {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
}

} // namespace

bool refuseUnnamedFiles() {
    // O_TMPFILE less the O_DIRECTORY it carries: the bit only it sets.
    constexpr std::uint32_t Unnamed = O_TMPFILE & ~O_DIRECTORY;
    std::vector<sock_filter> filter = checkArch();
    filter.insert(filter.end(),
                  {
                      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
                      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
                      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Unnamed, 0, 1),
                      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
                      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                  });
    return install(std::move(filter));
}

bool refuseSyscall(long number, int error) {
    std::vector<sock_filter> filter = checkArch();
    filter.insert(filter.end(),
                  {
                      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
                      BPF_STMT(BPF_RET | BPF_K,
                               SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & 0xffff)),
                      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                  });
    return install(std::move(filter));
}

} // namespace quorvel::test
