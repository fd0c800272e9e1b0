#include "platform/JpegImage.h"

#include "platform/JpegError.h"

#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h expects FILE and size_t to be declared before it.
#include <jpeglib.h>

namespace quorvel::platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which by default ends the
// process. Ours keeps the message and jumps back into decodeInto(), whose frame holds
// only trivially destructible locals, so the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void errorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void emitMessage(j_common_ptr info, int level) {
    // Level -1 is a warning about damaged data (a premature end among them): we refuse
    // the picture rather than show a patched-up one. Trace messages are dropped.
    if (level < 0) {
        errorExit(info);
    }
}

void outputMessage(j_common_ptr /*info*/) {}

// The decompressor and its error manager; destroying it frees all libjpeg holds, on
// every path out of decode().
class Decompressor {
public:
    Decompressor() {
        m_info.err = jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = errorExit;
        m_errors.pub.emit_message = emitMessage;
        m_errors.pub.output_message = outputMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&m_info); } // no-op before creation
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& info() { return m_info; }
    ErrorManager& errors() { return m_errors; }

private:
    ErrorManager m_errors;
    jpeg_decompress_struct m_info{}; // zeroed, so destroying it before creation is safe
};

enum class Outcome { Done, LibraryError, TooLarge, OutOfMemory };

// The standard decompression sequence. Must not hold objects with destructors: a
// libjpeg error longjmps back to the setjmp below.
Outcome decodeInto(Decompressor& decompressor, std::span<const unsigned char> bytes,
                   QImage& image) {
    jpeg_decompress_struct& info = decompressor.info();
    if (setjmp(decompressor.errors().jump) != 0) {
        return Outcome::LibraryError;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > JpegImage::MaxSide || info.image_height > JpegImage::MaxSide) {
        return Outcome::TooLarge;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        return Outcome::OutOfMemory;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            return Outcome::LibraryError; // memory input never suspends; be safe anyway
        }
    }
    jpeg_finish_decompress(&info);
    return Outcome::Done;
}

} // namespace

QImage JpegImage::decode(std::span<const unsigned char> bytes) {
    if (bytes.empty()) {
        throw JpegError("The picture is damaged: it holds no data");
    }
    Decompressor decompressor;
    QImage image;
    switch (decodeInto(decompressor, bytes, image)) {
    case Outcome::Done:
        return image;
    case Outcome::LibraryError:
        throw JpegError(std::string("The picture is damaged: ") + decompressor.errors().message);
    case Outcome::TooLarge:
        throw JpegError(
            "The picture is too large: " + std::to_string(decompressor.info().image_width) + " x " +
            std::to_string(decompressor.info().image_height) + " pixels");
    case Outcome::OutOfMemory:
        break;
    }
    throw JpegError("The picture is too large: there is not enough memory to decode it");
}

QImage JpegImage::decode(const QByteArray& bytes) {
    return decode(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size())));
}

} // namespace quorvel::platform
