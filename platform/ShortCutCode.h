#pragma once

#include <QKeySequence>

namespace quorvel::platform {

// The class library stores a menu item's shortcut as one number: the low byte is the
// key's virtual-key code, 8192 adds Shift, 16384 Ctrl and 32768 Alt (16463 is Ctrl+O).
inline constexpr int ShortCutShift = 8192;
inline constexpr int ShortCutCtrl = 16384;
inline constexpr int ShortCutAlt = 32768;

// Empty for 0 and for a key code the menu has no use for.
QKeySequence shortCutFromCode(int code);

} // namespace quorvel::platform
