#include "platform/ShortCutCode.h"

#include <optional>

namespace quorvel::platform {

namespace {

std::optional<Qt::Key> keyFromVirtualKey(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return static_cast<Qt::Key>(vk); // Qt's codes for these are their ASCII capitals
    }
    if (vk >= 0x70 && vk <= 0x7B) {
        return static_cast<Qt::Key>(Qt::Key_F1 + (vk - 0x70));
    }
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    default:
        return std::nullopt;
    }
}

} // namespace

QKeySequence shortCutFromCode(int code) {
    const std::optional<Qt::Key> key = keyFromVirtualKey(code & 0xFF);
    if (!key) {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    if (code & ShortCutShift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (code & ShortCutCtrl) {
        modifiers |= Qt::ControlModifier;
    }
    if (code & ShortCutAlt) {
        modifiers |= Qt::AltModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, *key));
}

} // namespace quorvel::platform
