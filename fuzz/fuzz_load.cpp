// Load on arbitrary bytes, plain text, Unicode text and RTF alike, then the grid fill and the
// masks, and for Unicode text what Save writes of it.
//
// Each input goes into one memory-backed file that Load opens through its /proc path,
// so the whole of Load runs (open, the regular-file check, reading, RTF or plain text,
// splitting) without a disk write per input.

#include "table/LineSplitter.h"
#include "table/RowMask.h"
#include "table/TableDocument.h"
#include "table/TableText.h"
#include "table/TextBuffer.h"
#include "table/TextEncoding.h"
#include "table/files/FileIo.h"
#include "table/files/TableError.h"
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

// Whether every line of text ends in CR LF, the form Save writes.
bool crLfThroughout(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = quorvel::LineSplitter::findBreak(text, at);
        if (end + 1 >= text.size() || text[end] != '\r' || text[end + 1] != '\n') {
            return false;
        }
        at = end + 2;
    }
    return true;
}

// Whether a and b hold the same lines.
bool sameLines(const quorvel::TextBuffer& a, const quorvel::TextBuffer& b) {
    if (a.lineCount() != b.lineCount()) {
        return false;
    }
    for (std::size_t i = 0; i < a.lineCount(); ++i) {
        if (a.line(i) != b.line(i)) {
            return false;
        }
    }
    return true;
}

// Unicode text: what Save writes is the file itself where every line of its text ends in
// CR LF, and loads back as the same lines.
void checkUnicodeSave(const MemoryFile& file, std::string_view content,
                      const quorvel::TextBuffer& lines) {
    const quorvel::FileReader reader(file.path());
    quorvel::TableText text(reader);
    const quorvel::TextForm form = text.takeForm();
    std::string saved;
    form.write(lines, [&](std::string_view piece) { saved += piece; });
    static MemoryFile again;
    again.replace(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
    if (crLfThroughout(lines.text())) {
        check(saved == content);
    }
    quorvel::TableDocument reloaded;
    reloaded.Load(again.path());
    check(sameLines(reloaded.MyEdit(), lines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    file.replace(data, size);

    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const quorvel::TextEncoding encoding = quorvel::encodingNamedBy(content);
    quorvel::TableDocument document;
    try {
        document.Load(file.path()); // a regular file in memory
    } catch (const quorvel::TableError&) {
        // Only UTF-32 that holds no characters is refused.
        check(encoding == quorvel::TextEncoding::Utf32Le ||
              encoding == quorvel::TextEncoding::Utf32Be);
        return 0;
    }
    const quorvel::TextBuffer& lines = document.MyEdit();

    // Plain text keeps its bytes, so the line split never makes more text than it was given;
    // the RTF reader makes at most 3 bytes for each byte read, since a character of a code
    // page is at most 3 bytes of UTF-8, and Unicode text as many for each unit of UTF-16.
    std::size_t text = 0;
    for (std::size_t i = 0; i < lines.lineCount(); ++i) {
        const std::string_view line = lines.line(i);
        check(line.find_first_of("\r\n") == std::string_view::npos);
        text += line.size();
    }
    const std::size_t most =
        encoding == quorvel::TextEncoding::Utf16Le || encoding == quorvel::TextEncoding::Utf16Be
            ? size / 2 * 3 + 1
        : encoding != quorvel::TextEncoding::Bytes ? size
        : quorvel::looksLikeRtf(content)           ? 3 * size
                                                   : size;
    check(text <= most);
    check(lines.lineCount() <= size);

    // What Save writes loads back as the same lines.
    check(sameLines(quorvel::TextBuffer::fromText(quorvel::test::crLfText(lines)), lines));

    if (encoding != quorvel::TextEncoding::Bytes) {
        checkUnicodeSave(file, content, lines);
    }

    document.FillGridFromText();
    for (int row = 0; row < quorvel::CellGrid::RowCount; ++row) {
        check(document.MyGrid().cell(0, row) == std::to_string(row + 1));
        static_cast<void>(quorvel::RowMask(document.MyGrid(), row));
    }
    return 0;
}
