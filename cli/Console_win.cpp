#include "cli/Console.h"

#include <algorithm>
#include <io.h>
#include <string>
#include <windows.h>

namespace quorvel {

namespace {

// The text is converted a megabyte at a time, and WriteConsoleW is given at most this
// many characters at a time, which every console takes whole.
constexpr std::size_t MostBytes = 1 << 20;
constexpr std::size_t MostCharacters = 8192;

HANDLE consoleOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(fd >= 0 ? ::_get_osfhandle(fd) : -1);
    DWORD mode = 0;
    // A console handle is the one kind whose console mode can be read.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

bool Console::isConsole(int fd) {
    return consoleOf(fd) != nullptr;
}

bool Console::write(int fd, std::string_view text, TextCoding coding) {
    const HANDLE console = consoleOf(fd);
    if (console == nullptr) {
        return false;
    }
    const UINT codePage = coding == TextCoding::Utf8 ? CP_UTF8 : CP_ACP;
    // The text comes in whole lines, and a line break is one byte in every code page:
    // a piece that ends after one ends at a character's end.
    std::wstring wide;
    while (!text.empty()) {
        std::size_t piece = std::min(text.size(), MostBytes);
        if (piece < text.size()) {
            const std::size_t lineEnd = text.rfind('\n', piece - 1);
            piece = lineEnd == text.npos ? text.size() : lineEnd + 1;
        }
        const int bytes = static_cast<int>(piece);
        wide.resize(static_cast<std::size_t>(
            ::MultiByteToWideChar(codePage, 0, text.data(), bytes, nullptr, 0)));
        ::MultiByteToWideChar(codePage, 0, text.data(), bytes, wide.data(),
                              static_cast<int>(wide.size()));
        for (std::size_t at = 0; at < wide.size();) {
            std::size_t count = std::min(wide.size() - at, MostCharacters);
            // A surrogate pair goes in one call.
            if (count < wide.size() - at && IS_HIGH_SURROGATE(wide[at + count - 1])) {
                --count;
            }
            DWORD written = 0;
            if (!::WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(count), &written,
                                 nullptr) ||
                written == 0) {
                return false;
            }
            at += written;
        }
        text.remove_prefix(piece);
    }
    return true;
}

bool Console::write(std::FILE* stream, std::string_view text, TextCoding coding) {
    const int fd = ::_fileno(stream);
    if (isConsole(fd)) {
        return std::fflush(stream) == 0 && write(fd, text, coding);
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

const std::string_view Console::TextHelp =
    "Written to a file or a pipe, NAME is in the system's ANSI code page (a plain table's\n"
    "bytes as they are) and messages are in UTF-8; a console is shown their characters.\n";

const std::string_view Console::HelpNames = "--help, /?";

bool Console::isHelpOption(std::string_view arg) {
    return arg == "/?";
}

} // namespace quorvel
