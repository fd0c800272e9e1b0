#pragma once

#include "table/TextBuffer.h"

#include <string>
#include <string_view>

namespace quorvel::test {

// The lines of buffer in the form Save writes, each followed by CR LF, joined into one
// string: what the tests compare a save and a load with.
inline std::string crLfText(const TextBuffer& buffer) {
    std::string text;
    buffer.writeCrLfText([&](std::string_view piece) { text += piece; });
    return text;
}

} // namespace quorvel::test
