// Load on arbitrary bytes, plain text and RTF alike, then the grid fill and the masks.
//
// Each input goes into one memory-backed file that Load opens through its /proc path,
// so the whole of Load runs (open, the regular-file check, reading, RTF or plain text,
// splitting) without a disk write per input.

#include "table/RowMask.h"
#include "table/TableDocument.h"
#include "table/TextBuffer.h"
#include "table/rtf/RtfReader.h"
#include "tests/support/CrLfText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class MemoryFile {
public:
    MemoryFile() : m_fd(memfd_create("fuzz_load", MFD_CLOEXEC)) {
        if (m_fd < 0) {
            std::abort();
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { close(m_fd); }

    void replace(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(m_fd, 0) != 0) {
            std::abort();
        }
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written =
                pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (written <= 0) {
                std::abort();
            }
            done += static_cast<std::size_t>(written);
        }
    }
    const std::string& path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};

void check(bool holds) {
    if (!holds) {
        std::abort(); // the fuzzer keeps the input that broke it
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    file.replace(data, size);

    quorvel::TableDocument document;
    document.Load(file.path()); // a regular file in memory: nothing may throw
    const quorvel::TextBuffer& lines = document.MyEdit();

    // Plain text keeps its bytes, so the line split never makes more text than it was given;
    // the RTF reader makes at most 3 bytes for each byte read, since a character of a code
    // page is at most 3 bytes of UTF-8.
    std::size_t text = 0;
    for (std::size_t i = 0; i < lines.lineCount(); ++i) {
        const std::string_view line = lines.line(i);
        check(line.find_first_of("\r\n") == std::string_view::npos);
        text += line.size();
    }
    const bool rtf =
        quorvel::looksLikeRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    check(text <= (rtf ? 3 * size : size));
    check(lines.lineCount() <= size);

    // What Save writes loads back as the same lines.
    const quorvel::TextBuffer again = quorvel::TextBuffer::fromText(quorvel::test::crLfText(lines));
    check(again.lineCount() == lines.lineCount());
    for (std::size_t i = 0; i < lines.lineCount(); ++i) {
        check(again.line(i) == lines.line(i));
    }

    document.FillGridFromText();
    for (int row = 0; row < quorvel::CellGrid::RowCount; ++row) {
        check(document.MyGrid().cell(0, row) == std::to_string(row + 1));
        static_cast<void>(quorvel::RowMask(document.MyGrid(), row));
    }
    return 0;
}
