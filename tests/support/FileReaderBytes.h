#pragma once

#include "table/files/FileIo.h"

#include <string>

namespace quorvel::test {

// The bytes of an open file from its start to its end, read as the program reads them.
inline std::string bytesOf(const FileReader& file) {
    std::string content;
    std::string block(65536, '\0');
    for (std::size_t got = 0;
         (got = file.readAt(content.size(), block.data(), block.size())) != 0;) {
        content.append(block.data(), got);
    }
    return content;
}

// The bytes of the file at path (UTF-8 on Windows), opened as Load opens it.
inline std::string bytesOf(const std::string& path) {
    const FileReader file(path);
    return bytesOf(file);
}

} // namespace quorvel::test
