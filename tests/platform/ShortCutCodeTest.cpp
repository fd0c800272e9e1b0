#include "platform/ShortCutCode.h"

#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

struct CodeCase {
    int code;
    const char* shown; // the toolkit's portable text
};

TEST(ShortCutFromCode, ReadsKeyAndModifiersOfTheStoredCode) {
    const CodeCase cases[] = {
        {16463, "Ctrl+O"},
        {16467, "Ctrl+S"},
        {49217, "Ctrl+Alt+A"},
        {16465, "Ctrl+Q"},
        {49219, "Ctrl+Alt+C"},
        {49220, "Ctrl+Alt+D"},
        {49221, "Ctrl+Alt+E"},
        {0, ""},
        {8192 + 0x70, "Shift+F1"},
        {0x7B, "F12"},
        {16384 + 8192 + 'Z', "Ctrl+Shift+Z"},
        {32768 + '5', "Alt+5"},
        {0x2E, "Del"},
        {0x2D, "Ins"},
        {16384 + 0x0D, "Ctrl+Return"},
        {0x1B, "Esc"},
        {0x25, "Left"},
        {0x28, "Down"},
        {0x24, "Home"},
        {0x23, "End"},
        {0x21, "PgUp"},
        {0x22, "PgDown"},
        {0x20, "Space"},
        {0x08, "Backspace"},
        {0x09, "Tab"},
        {16384 + 0x07, ""}, // no key behind this code
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(shortCutFromCode(c.code).toString(QKeySequence::PortableText),
                  QString::fromLatin1(c.shown))
            << c.code;
    }
}

TEST(ShortCutFromCode, GivesOneKeyCombination) {
    const QKeySequence sequence = shortCutFromCode(49219);
    ASSERT_EQ(sequence.count(), 1);
    EXPECT_EQ(sequence[0], QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_C));
}

} // namespace
} // namespace quorvel::platform
