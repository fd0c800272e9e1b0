#pragma once

#include "table/files/TableError.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::test {

// The message of the TableError that action throws, or "" when it throws none.
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TableError& error) {
        return error.what();
    }
    return "";
}

// part, times times over: the long and deep inputs of the tests.
inline std::string repeat(std::string_view part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

} // namespace quorvel::test
