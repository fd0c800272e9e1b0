#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The name of a save's temporary file beside the table NAME, ".NAME.quorvel-PID-N.tmp":
// hidden, and telling the process that made it, so that a later save of the same table
// knows it for its own and can tell whether its save still runs. Written for either
// system's characters: bytes on Linux, UTF-16 on Windows.

// How many fresh names a save tries before it gives up on a folder.
constexpr unsigned TemporaryAttempts = 64;

namespace temporary_name {

constexpr std::string_view Marker = ".quorvel-";
constexpr std::string_view Suffix = ".tmp";
// A process number and a counter of up to ten digits each.
constexpr std::size_t MostDigits = 10;

template <class Char> std::basic_string<Char> widened(std::string_view ascii) {
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char> std::basic_string<Char> decimal(std::uint64_t value) {
    return widened<Char>(std::to_string(value));
}

template <class Char> bool startsWith(std::basic_string_view<Char> text, std::string_view ascii) {
    return text.size() >= ascii.size() && text.substr(0, ascii.size()) == widened<Char>(ascii);
}

} // namespace temporary_name

// The temporary that process makes for table on its count-th try.
template <class Char>
std::basic_string<Char> temporaryName(std::basic_string_view<Char> table, std::uint64_t process,
                                      std::uint64_t count) {
    using namespace temporary_name;
    return Char('.') + std::basic_string<Char>(table) + widened<Char>(Marker) +
           decimal<Char>(process) + Char('-') + decimal<Char>(count) + widened<Char>(Suffix);
}

// Whether entry is a temporary of table.
template <class Char>
bool isTemporaryOf(std::basic_string_view<Char> entry, std::basic_string_view<Char> table) {
    using namespace temporary_name;
    if (entry.size() <= 1 + table.size() + Marker.size() + Suffix.size() ||
        entry.front() != Char('.') || entry.substr(1, table.size()) != table) {
        return false;
    }
    const std::basic_string_view<Char> rest = entry.substr(1 + table.size());
    return startsWith(rest, Marker) &&
           rest.substr(rest.size() - Suffix.size()) == widened<Char>(Suffix);
}

// The process that made the temporary entry of table, from its name; 0 when the name
// tells none.
template <class Char>
std::uint64_t temporaryOwner(std::basic_string_view<Char> entry,
                             std::basic_string_view<Char> table) {
    using namespace temporary_name;
    entry.remove_prefix(1 + table.size() + Marker.size());
    std::uint64_t process = 0;
    std::size_t digits = 0;
    while (digits < entry.size() && digits < MostDigits && entry[digits] >= Char('0') &&
           entry[digits] <= Char('9')) {
        process = process * 10 + static_cast<std::uint64_t>(entry[digits++] - Char('0'));
    }
    return process;
}

// The longest name a temporary of table takes, to hold against the folder's limit.
template <class Char> std::size_t temporaryLength(std::basic_string_view<Char> table) {
    using namespace temporary_name;
    return 1 + table.size() + Marker.size() + MostDigits + 1 + MostDigits + Suffix.size();
}

} // namespace quorvel
