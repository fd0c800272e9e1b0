#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Text as it is put before the user (an error message, a path in a caption or on a
// terminal), in UTF-8, the paths' own encoding on every system: each UTF-8 character as
// it is, but a control character (C0, DEL and C1) and each byte that belongs to no UTF-8
// character as \xNN. So a path with a line break or an escape sequence in it stays on
// its line and sends the terminal no command, and a name that is no UTF-8 is not shown
// as another name, as a replacement character would show it.
std::string shownText(std::string_view text);

} // namespace quorvel
