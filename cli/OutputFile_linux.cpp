#include "cli/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace quorvel {

namespace {

// What a pipe is given, if it holds less: the most an ordinary user may ask for unless
// the system is set otherwise.
constexpr int PipeRoom = 1 << 20;

} // namespace

OutputFile::OutputFile(std::FILE* stream) : m_failed(std::fflush(stream) != 0) {
    m_fd = ::fileno(stream);
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
#ifdef F_SETPIPE_SZ
        // Refused (by a limit of the user's pipes) it stays as it is, only slower.
        const int room = ::fcntl(m_fd, F_GETPIPE_SZ);
        if (room >= 0 && room < PipeRoom) {
            ::fcntl(m_fd, F_SETPIPE_SZ, PipeRoom);
        }
#endif
    }
}

bool OutputFile::write(std::span<const std::string_view> pieces) {
    iovec vectors[IOV_MAX > 64 ? 64 : IOV_MAX];
    std::size_t next = 0;  // the first piece not yet in vectors
    std::size_t count = 0; // of vectors in use, from the first
    std::size_t first = 0; // the first of them not yet written
    while (!m_failed && (first < count || next < pieces.size())) {
        if (first == count) {
            first = 0;
            count = 0;
            for (; next < pieces.size() && count < std::size(vectors); ++next) {
                if (!pieces[next].empty()) {
                    vectors[count++] = {const_cast<char*>(pieces[next].data()),
                                        pieces[next].size()};
                }
            }
            continue;
        }
        const ssize_t written = ::writev(m_fd, vectors + first, static_cast<int>(count - first));
        if (written <= 0) {
            m_failed = written == 0 || errno != EINTR;
            continue;
        }
        // A short write, as a pipe or a signal may give: on from where it stopped.
        auto left = static_cast<std::size_t>(written);
        for (; first < count && left >= vectors[first].iov_len; ++first) {
            left -= vectors[first].iov_len;
        }
        if (left > 0) {
            vectors[first].iov_base = static_cast<char*>(vectors[first].iov_base) + left;
            vectors[first].iov_len -= left;
        }
    }
    return !m_failed;
}

} // namespace quorvel
