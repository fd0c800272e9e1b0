#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quorvel {

// Text in one block of memory, of which the first size bytes count: handed from the RTF
// reader to the lines whole, never copied.
struct TextBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;

    std::string_view view() const { return {bytes.get(), size}; }
};

} // namespace quorvel
