#pragma once

#include "table/files/FileIo.h"

#include <string>
#include <string_view>

namespace quorvel::test {

// A save of content held whole, as the tests write their tables.
inline void replaceFileWith(const std::string& path, std::string_view content) {
    quorvel::replaceFileWith(path, [content](const ByteSink& write) { write(content); });
}

} // namespace quorvel::test
