#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The characters of a Unicode table's file that its text holds as "?": those the program's
// code page lacks, and bytes that are no character. Each keeps the bytes it was in the file,
// so that Save writes it back as it was. A run of them side by side, the whole of a word of
// another script, costs one entry; each character its bytes and one more.
class LostCharacters {
public:
    static constexpr std::uint64_t NoOffset = std::numeric_limits<std::uint64_t>::max();

    // The "?" at offset of the text stands for bytes (1 to 4) of the file. Offsets are
    // added in increasing order.
    void add(std::uint64_t offset, std::string_view bytes);
    bool empty() const { return m_runs.empty(); }

    // The lost characters in the order of their offsets.
    class Cursor {
    public:
        explicit Cursor(const LostCharacters& lost) : m_lost(lost) {}
        // The offset of the next one; NoOffset when none is left.
        std::uint64_t offset() const {
            return m_run < m_lost.m_runs.size() ? m_lost.m_runs[m_run].offset + m_inRun : NoOffset;
        }
        // The file's bytes of the next one, and on to the one after it.
        std::string_view take();

    private:
        const LostCharacters& m_lost;
        std::size_t m_run = 0;
        std::uint32_t m_inRun = 0;
        std::size_t m_byte = 0;
    };

private:
    struct Run {
        std::uint64_t offset;
        std::uint32_t count;
    };

    std::vector<Run> m_runs;
    std::string m_bytes; // each character's bytes after a byte that counts them
};

} // namespace quorvel
