#include "tests/support/TextDifference.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quorvel::test {

namespace {

// How many bytes of each text are shown before and after the first difference.
constexpr std::size_t Context = 40;

// Part of a text as a C string literal would write it.
std::string excerpt(std::string_view text, std::size_t from, std::size_t to) {
    to = std::min(to, text.size());
    std::string shown = "\"";
    for (const char c : text.substr(from, to - from)) {
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '"':
        case '\\':
            shown += '\\';
            shown += c;
            break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                shown += c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                shown += hex;
            }
        }
    }
    return shown + '"';
}

// What text holds from at on, a little of it.
std::string from(std::string_view text, std::size_t at) {
    return excerpt(text, at, at + Context) + (at + Context < text.size() ? "..." : "");
}

} // namespace

testing::AssertionResult sameText(std::string_view got, std::string_view expected) {
    if (got == expected) {
        return testing::AssertionSuccess();
    }
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
        got.begin());
    const std::string_view before = got.substr(0, at);
    const std::size_t line =
        static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    const std::size_t start = at > Context ? at - Context : 0;
    return testing::AssertionFailure()
           << "the texts differ from byte " << at << " (line " << line << ", column "
           << at - lineStart + 1 << "); got " << got.size() << " bytes, expected "
           << expected.size() << "\n  the same before it:  " << (start > 0 ? "..." : "")
           << excerpt(got, start, at) << "\n  got from there:      " << from(got, at)
           << "\n  expected from there: " << from(expected, at);
}

} // namespace quorvel::test
