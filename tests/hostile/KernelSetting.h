#pragma once

#include <string>

namespace quorvel::test {

// Gives a setting of the whole machine (a file under /proc/sys, such as
// fs/protected_symlinks) a value for as long as it lives, and puts the old value back
// after. Only root may change one, and the test programs of every build take turns with
// each setting through a lock on the setting's file, so that one never puts back what
// another relies on; a test that only needs the value as it is takes its turn all the same. Where
// the setting cannot have the value, see whyNot().
class KernelSetting {
public:
    KernelSetting(const std::string& name, const std::string& value);
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;
    ~KernelSetting();

    bool isSet() const { return m_set; }
    // Why it does not have the value, for the test's skip.
    const std::string& whyNot() const { return m_whyNot; }

private:
    std::string m_path;
    int m_turn = -1; // the locked setting's descriptor while this one has its turn
    std::string m_old;
    bool m_set = false;
    std::string m_whyNot;
};

} // namespace quorvel::test
