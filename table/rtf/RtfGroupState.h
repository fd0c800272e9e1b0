#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {

// What an RTF group may change and its closing brace gives back: the code page of the
// current font, the fallback count of \ucN and how deep in tables the paragraph is. The
// state before a change is saved only when a group makes one, a few bytes a group, so that
// plain nesting, however deep, costs nothing.
class RtfGroupState {
public:
    // Writers give a character's fallback in a few bytes; more than this many are taken
    // as this many, which keeps the state of a group in four bytes.
    static constexpr std::int64_t MostFallback = 0xFF;

    unsigned codePage() const { return m_state.codePage; } // 0 for the document's
    std::uint8_t fallbackCount() const { return m_state.fallbackCount; }
    bool inTable() const { return m_state.tableDepth != 0; }
    // 1 in a table's cell, more in a nested table's; 0 outside tables.
    std::uint8_t tableDepth() const { return m_state.tableDepth; }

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
    // A depth past 255 is taken as 255: no writer nests tables so deep.
    void setTableDepth(std::size_t depth, std::int64_t tableDepth) {
        const auto clamped =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(tableDepth, 0, 0xFF));
        if (clamped != m_state.tableDepth) {
            save(depth);
            m_state.tableDepth = clamped;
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
        std::uint8_t tableDepth = 0;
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
