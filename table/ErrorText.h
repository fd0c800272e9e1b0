#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The text an error is shown with: the message, plus a full stop when it is not empty
// and its last byte comes after "." in character-code order (letters, digits and
// double-byte characters get one; ".", " ", "!", ")" or a line break do not).
std::string errorText(std::string_view message);

} // namespace quorvel
