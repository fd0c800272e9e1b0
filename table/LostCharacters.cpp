#include "table/LostCharacters.h"

namespace quorvel {

void LostCharacters::add(std::uint64_t offset, std::string_view bytes) {
    if (m_runs.empty() || m_runs.back().offset + m_runs.back().count != offset ||
        m_runs.back().count == std::numeric_limits<std::uint32_t>::max()) {
        m_runs.push_back({offset, 0});
    }
    ++m_runs.back().count;
    m_bytes.push_back(static_cast<char>(bytes.size()));
    m_bytes.append(bytes);
}

std::string_view LostCharacters::Cursor::take() {
    const std::string& all = m_lost.m_bytes;
    const auto size = static_cast<std::size_t>(static_cast<unsigned char>(all[m_byte]));
    const std::string_view bytes(all.data() + m_byte + 1, size);
    m_byte += 1 + size;
    if (++m_inRun == m_lost.m_runs[m_run].count) {
        ++m_run;
        m_inRun = 0;
    }
    return bytes;
}

} // namespace quorvel
