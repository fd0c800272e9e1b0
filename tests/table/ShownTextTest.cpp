#include "table/ShownText.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct ShownCase {
    std::string_view text;
    std::string_view shown;
};

TEST(ShownText, KeepsUtf8AndShowsControlsAndStrayBytesAsHex) {
    const ShownCase cases[] = {
        {"", ""},
        {"/tables/LvlTypes.txt", "/tables/LvlTypes.txt"},
        {"C:\\Tables\\a b.txt", "C:\\Tables\\a b.txt"},
        // UTF-8 of every length, U+FFFD itself among them, as it is.
        {"caf\xc3\xa9 \xd0\xa3 \xe2\x82\xac \xef\xbf\xbd \xf0\x9f\x8e\xb2",
         "caf\xc3\xa9 \xd0\xa3 \xe2\x82\xac \xef\xbf\xbd \xf0\x9f\x8e\xb2"},
        // A line break, an escape sequence, DEL and a C1 control (CSI) send no command.
        {"a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\xc2\xa0", "\xc2\xa0"}, // no-break space, the first character after the C1 block
        // Bytes of no UTF-8 character, each on its own: a Latin-1 name, a stray continuation
        // byte, a sequence cut short or at the end, overlong forms, a surrogate, past U+10FFFF.
        {"caf\xe9.txt", "caf\\xe9.txt"},
        {"\x80x", "\\x80x"},
        {"\xe2\x82x", "\\xe2\\x82x"},
        {"end\xf0\x9f", "end\\xf0\\x9f"},
        {"\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf",
         "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80 \xf5", "\\xf4\\x90\\x80\\x80 \\xf5"},
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"}, // U+10FFFF, the last character
        {std::string_view("nul\0!", 5), "nul\\x00!"},
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(shownText(c.text), c.shown) << c.text;
    }
}

} // namespace
} // namespace quorvel
