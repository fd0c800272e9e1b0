#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {

// What an RTF group may change and its closing brace gives back: the code page of the
// current font, the fallback count of \ucN and whether the paragraph is in a table. The
// state before a change is saved only when a group makes one, a few bytes a group, so that
// plain nesting, however deep, costs nothing.
class RtfGroupState {
public:
    // Writers give a character's fallback in a few bytes; more than this many are taken
    // as this many, which keeps the state of a group in four bytes.
    static constexpr std::int64_t MostFallback = 0xFF;

    unsigned codePage() const { return m_state.codePage; } // 0 for the document's
    std::uint8_t fallbackCount() const { return m_state.fallbackCount; }
    bool inTable() const { return m_state.inTable; }

    // Changes made by the group at depth, which its close gives back.
    void setCodePage(std::size_t depth, unsigned codePage) {
        if (codePage != m_state.codePage) {
            save(depth);
            m_state.codePage = static_cast<std::uint16_t>(codePage);
        }
    }
    void setFallbackCount(std::size_t depth, std::int64_t count) {
        const auto clamped =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(count, 0, MostFallback));
        if (clamped != m_state.fallbackCount) {
            save(depth);
            m_state.fallbackCount = clamped;
        }
    }
    void setInTable(std::size_t depth, bool inTable) {
        if (inTable != m_state.inTable) {
            save(depth);
            m_state.inTable = inTable;
        }
    }

    // The group at depth closes.
    void close(std::size_t depth) {
        if (!m_saved.empty() && m_saved.back().depth == depth) {
            m_state = m_saved.back().state;
            m_saved.pop_back();
        }
    }

private:
    struct State {
        std::uint16_t codePage = 0;
        std::uint8_t fallbackCount = 1;
        bool inTable = false;
    };
    struct Saved {
        std::uint32_t depth; // the group that changed the state
        State state;         // the state before it did
    };
    static_assert(sizeof(Saved) == 8);

    // Groups nested deeper than a saved depth can hold keep their changes until an outer
    // group's close: only a file of gigabytes of braces gets there.
    void save(std::size_t depth) {
        if (depth > std::numeric_limits<std::uint32_t>::max()) {
            return;
        }
        const auto at = static_cast<std::uint32_t>(depth);
        if (m_saved.empty() || m_saved.back().depth != at) {
            m_saved.push_back({at, m_state});
        }
    }

    State m_state;
    std::vector<Saved> m_saved;
};

} // namespace quorvel
