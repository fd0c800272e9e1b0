// The About picture's decoder on arbitrary bytes: a picture or JpegError, nothing else.

#include "platform/JpegError.h"
#include "platform/JpegImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const QImage image = quorvel::platform::JpegImage::decode(std::span(data, size));
        if (image.isNull() ||
            image.width() > static_cast<int>(quorvel::platform::JpegImage::MaxSide) ||
            image.height() > static_cast<int>(quorvel::platform::JpegImage::MaxSide)) {
            std::abort();
        }
    } catch (const quorvel::platform::JpegError&) {
        // damaged or refused: what the About box shows instead of the picture
    }
    return 0;
}
