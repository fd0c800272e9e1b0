#include "cli/Console.h"

namespace quorvel {

// A POSIX terminal takes bytes in the locale's character set, UTF-8 where the table's
// names are UTF-8: nothing is converted.
bool Console::isConsole(int) {
    return false;
}

bool Console::write(int, std::string_view, TextCoding) {
    return false;
}

bool Console::write(std::FILE* stream, std::string_view text, TextCoding) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

const std::string_view Console::TextHelp =
    "NAME is in UTF-8 (a plain table's bytes as they are), and so are messages.\n";

const std::string_view Console::HelpNames = "--help";

bool Console::isHelpOption(std::string_view) {
    return false;
}

} // namespace quorvel
