#pragma once

#include <cstdio>
#include <string_view>

namespace quorvel {

// What the batch command writes holds two kinds of text: the table's names, in the
// program's code page (the system's ANSI code page on Windows, UTF-8 elsewhere), and
// messages, in UTF-8, as paths are. A file, a pipe or a POSIX terminal is given those
// bytes as they are. A Windows console would show bytes in its own code page (437 and
// the like), which is neither: it is given the characters themselves, as wide text.
enum class TextCoding { ProgramCodePage, Utf8 };

class Console {
public:
    // Whether the file descriptor fd writes to a console that takes characters.
    static bool isConsole(int fd);

    // Writes text, which ends at a character's end, to the console fd as its characters.
    // False when the system refused.
    static bool write(int fd, std::string_view text, TextCoding coding);

    // Writes text to stream: a console is given its characters (after what the stream
    // held), anything else its bytes.
    static bool write(std::FILE* stream, std::string_view text, TextCoding coding);

    // What --help says of the output's characters here, in lines that end in a line break.
    static const std::string_view TextHelp;
    // The option names that ask for help here: "--help", and on Windows also "/?".
    static const std::string_view HelpNames;
    // Whether arg is this system's own way to ask for help, beside --help.
    static bool isHelpOption(std::string_view arg);
};

} // namespace quorvel
