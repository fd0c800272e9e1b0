#include "cli/Console.h"
#include "cli/OutputFile.h"

#include <algorithm>
#include <io.h>

namespace quorvel {

OutputFile::OutputFile(std::FILE* stream) : m_failed(std::fflush(stream) != 0) {
    m_fd = ::_fileno(stream);
}

bool OutputFile::write(std::span<const std::string_view> pieces) {
    // A console is shown the names' characters; the pieces are whole lines.
    const bool console = Console::isConsole(m_fd);
    for (const std::string_view piece : pieces) {
        if (console) {
            m_failed = m_failed || !Console::write(m_fd, piece, TextCoding::ProgramCodePage);
            continue;
        }
        for (std::size_t at = 0; !m_failed && at < piece.size();) {
            // _write takes an unsigned int of bytes at a time.
            const auto most =
                static_cast<unsigned>(std::min<std::size_t>(piece.size() - at, 1u << 30));
            const int written = ::_write(m_fd, piece.data() + at, most);
            if (written <= 0) {
                m_failed = true;
            } else {
                at += static_cast<std::size_t>(written);
            }
        }
    }
    return !m_failed;
}

} // namespace quorvel
