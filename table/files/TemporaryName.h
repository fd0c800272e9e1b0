#pragma once

#include "table/rtf/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The name of a save's temporary file beside the table NAME, ".NAME.quorvel-PID-N.tmp":
// hidden, and telling the process that made it, so that a later save of the same table
// knows it for its own and can tell whether its save still runs. PID and N are decimal
// numbers of up to ten digits without leading zeros; a name too long for the folder's
// limit on names with them is cut to fit, at a character. Written for either system's
// characters: bytes on Linux, UTF-16 on Windows.

// How many fresh names a save tries before it gives up on a folder.
constexpr unsigned TemporaryAttempts = 64;

namespace temporary_name {

constexpr std::string_view Marker = ".quorvel-";
constexpr std::string_view Suffix = ".tmp";
constexpr std::size_t MostDigits = 10;
// Everything but the table's name, at its longest.
constexpr std::size_t Around = 1 + Marker.size() + MostDigits + 1 + MostDigits + Suffix.size();

template <class Char> std::basic_string<Char> widened(std::string_view ascii) {
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char> bool startsWith(std::basic_string_view<Char> text, std::string_view ascii) {
    return text.size() >= ascii.size() && text.substr(0, ascii.size()) == widened<Char>(ascii);
}

// Whether a cut before text[at] would split a character: a UTF-8 continuation byte, or
// the second half of a UTF-16 surrogate pair.
template <class Char> bool insideCharacter(std::basic_string_view<Char> text, std::size_t at) {
    if constexpr (sizeof(Char) == 1) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    } else {
        return utf16::isLow(text[at]);
    }
}

// As much of table as a temporary's name takes in a folder whose names have at most limit
// characters.
template <class Char>
std::basic_string_view<Char> namePart(std::basic_string_view<Char> table, std::size_t limit) {
    std::size_t room = limit > Around ? limit - Around : 1;
    if (table.size() <= room) {
        return table;
    }
    while (room > 1 && insideCharacter(table, room)) {
        --room;
    }
    return table.substr(0, room);
}

// The number that text begins with up to the first byte that is not a digit, which it
// leaves for the caller; false when there is none, or one with a leading zero.
template <class Char> bool readNumber(std::basic_string_view<Char>& text, std::uint64_t& value) {
    std::size_t digits = 0;
    value = 0;
    while (digits < text.size() && text[digits] >= Char('0') && text[digits] <= Char('9')) {
        if (++digits > MostDigits) {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(text[digits - 1] - Char('0'));
    }
    const bool read = digits > 0 && (digits == 1 || text[0] != Char('0'));
    text.remove_prefix(digits);
    return read;
}

} // namespace temporary_name

// The temporary that process makes for table on its count-th try, in a folder whose names
// have at most limit characters.
template <class Char>
std::basic_string<Char> temporaryName(std::basic_string_view<Char> table, std::uint64_t process,
                                      std::uint64_t count, std::size_t limit) {
    using namespace temporary_name;
    return Char('.') + std::basic_string<Char>(namePart(table, limit)) + widened<Char>(Marker) +
           widened<Char>(std::to_string(process)) + Char('-') +
           widened<Char>(std::to_string(count)) + widened<Char>(Suffix);
}

// The process that made entry, when entry is exactly of the form of table's temporaries
// in such a folder; 0 when it is any other name.
template <class Char>
std::uint64_t temporaryOwner(std::basic_string_view<Char> entry, std::basic_string_view<Char> table,
                             std::size_t limit) {
    using namespace temporary_name;
    const std::basic_string_view<Char> part = namePart(table, limit);
    if (entry.empty() || entry.front() != Char('.') || entry.substr(1, part.size()) != part) {
        return 0;
    }
    entry.remove_prefix(1 + part.size());
    if (!startsWith(entry, Marker)) {
        return 0;
    }
    entry.remove_prefix(Marker.size());
    std::uint64_t process = 0;
    std::uint64_t count = 0;
    if (!readNumber(entry, process) || process == 0 || entry.empty() ||
        entry.front() != Char('-')) {
        return 0;
    }
    entry.remove_prefix(1);
    if (!readNumber(entry, count) || entry != widened<Char>(Suffix)) {
        return 0;
    }
    return process;
}

// How many names the kept bytes of a failed save try in a folder before it gives up on it.
constexpr int KeptNameAttempts = 100;

// The name under which a failed save that could not put the table back keeps its old bytes
// for the user, on its attempt-th try (from 0) in such a folder: "LvlTypes.txt.quorvel-old",
// then "-2", "-3", ... No name of a temporary, which a later save would take for a stale
// one and remove; a long table's name is cut as a temporary's is.
template <class Char>
std::basic_string<Char> keptName(std::basic_string_view<Char> table, int attempt,
                                 std::size_t limit) {
    using namespace temporary_name;
    return std::basic_string<Char>(namePart(table, limit)) + widened<Char>(".quorvel-old") +
           (attempt == 0 ? std::basic_string<Char>()
                         : Char('-') + widened<Char>(std::to_string(attempt + 1)));
}

} // namespace quorvel
