#pragma once

#include <string>

namespace quorvel {

// The text of a table file's content: the plain text of an RTF document (content that
// begins with "{\rtf") in the program's code page, any other content as it is, byte for
// byte. Load and the streaming read agree on this.
std::string tableText(std::string content);

} // namespace quorvel
