#pragma once

#include <utility>

namespace quorvel {

// Removes a save's temporary file, through remove(), unless the save went through: armed
// once the file has a name, kept once it has taken the table's place. Arming takes no
// memory, so that nothing can fail between naming the file and guarding the name.
template <class Remove> class TemporaryGuard {
public:
    explicit TemporaryGuard(Remove remove) : m_remove(std::move(remove)) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    ~TemporaryGuard() {
        if (m_armed) {
            m_remove();
        }
    }
    void arm() noexcept { m_armed = true; }
    void keep() noexcept { m_armed = false; }

private:
    Remove m_remove;
    bool m_armed = false;
};

} // namespace quorvel
