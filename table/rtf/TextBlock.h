#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace quorvel {

// Reads exactly size bytes of a table's file from offset on into data, or throws.
using ReadExactly = std::function<void(std::uint64_t offset, char* data, std::size_t size)>;

// Text in one block of memory, of which the first size bytes count: handed from the RTF
// reader to the lines whole, never copied.
struct TextBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;

    std::string_view view() const { return {bytes.get(), size}; }
};

} // namespace quorvel
