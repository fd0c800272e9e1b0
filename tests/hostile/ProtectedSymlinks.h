#pragma once

#include <string>

namespace quorvel::test {

// Turns on fs.protected_symlinks for as long as it lives, where it is off, and puts the
// old value back after: the system then refuses to follow a link in a sticky folder that
// anyone may write unless the link is the follower's or the folder owner's. The setting is
// the whole machine's: only root may change it, and the test programs of every build take
// turns with it through a lock on the setting itself, so that one never puts back what
// another relies on.
// See isOn() and whyNot().
class ProtectedSymlinks {
public:
    ProtectedSymlinks();
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;
    ~ProtectedSymlinks();

    bool isOn() const { return m_on; }
    // Why it is not on, for the test's skip.
    const std::string& whyNot() const { return m_whyNot; }

private:
    int m_turn = -1; // the locked setting's descriptor while this one has its turn
    std::string m_old;
    bool m_on = false;
    std::string m_whyNot;
};

} // namespace quorvel::test
