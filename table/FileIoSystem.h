#pragma once

#include <cstddef>

namespace quorvel {

// What each operating system's file code gives the common file code, beside FileIo.h.

// A hint that data, size bytes long, is about to be filled by reading a file whole. May do
// nothing.
void adviseReadBuffer(char* data, std::size_t size);

} // namespace quorvel
