#pragma once

#include <QByteArray>
#include <QImage>
#include <span>

namespace quorvel::platform {

// Decodes a JPEG held in memory with libjpeg, into 8-bit RGB also for greyscale
// pictures. Any fault in the data, libjpeg's warnings included, and pictures larger
// than MaxSide on a side raise JpegError; libjpeg writes nothing to the console.
class JpegImage {
public:
    static constexpr unsigned MaxSide = 16384;

    static QImage decode(std::span<const unsigned char> bytes);
    static QImage decode(const QByteArray& bytes);
};

} // namespace quorvel::platform
