#include "platform/JpegImage.h"

#include "platform/JpegError.h"
#include "tests/platform/JpegSamples.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvel::platform {
namespace {

using test::closeTo;
using test::encodeJpeg;
using test::twoColourImage;

TEST(JpegImage, DecodesAColourPictureToRgb) {
    const QImage image = JpegImage::decode(encodeJpeg(twoColourImage(40, 30, Qt::red, Qt::blue)));
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_TRUE(closeTo(image.pixelColor(5, 15), Qt::red))
        << image.pixelColor(5, 15).name().toStdString();
    EXPECT_TRUE(closeTo(image.pixelColor(35, 15), Qt::blue));
}

TEST(JpegImage, DecodesAGreyPictureToRgbToo) {
    const QImage image =
        JpegImage::decode(encodeJpeg(twoColourImage(16, 24, QColor(40, 40, 40), Qt::white), true));
    ASSERT_EQ(image.size(), QSize(16, 24));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_TRUE(closeTo(image.pixelColor(2, 2), QColor(40, 40, 40), 8));
    EXPECT_TRUE(closeTo(image.pixelColor(14, 20), Qt::white, 8));
}

// The start of the frame header (SOF0), where height and width follow.
qsizetype frameHeader(const QByteArray& jpeg) {
    return jpeg.indexOf(QByteArray("\xFF\xC0", 2));
}

TEST(JpegImage, DamagedDataRaisesAClearError) {
    const QByteArray good = encodeJpeg(twoColourImage(64, 64, Qt::green, Qt::yellow));
    QByteArray badMarker = good;
    badMarker[frameHeader(good)] = 'x';
    QByteArray zeroWidth = good;
    zeroWidth[frameHeader(good) + 7] = 0;
    zeroWidth[frameHeader(good) + 8] = 0;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", QByteArray("plain text, not a picture")},
        {"only the start marker", good.left(2)},
        {"truncated header", good.left(frameHeader(good) + 4)},
        {"truncated picture data", good.left(good.size() / 2)},
        {"frame header damaged", badMarker},
        {"zero width", zeroWidth},
    };
    for (const auto& c : cases) {
        try {
            JpegImage::decode(c.bytes);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const JpegError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("The picture is damaged: ", 0), 0u)
                << c.what << ": " << error.what();
            EXPECT_GT(std::string(error.what()).size(),
                      std::string("The picture is damaged: ").size())
                << c.what;
        }
    }
}

TEST(JpegImage, RefusesHugeDeclaredSizes) {
    QByteArray huge = encodeJpeg(twoColourImage(8, 8, Qt::black, Qt::white));
    const qsizetype sof = frameHeader(huge);
    ASSERT_GE(sof, 0);
    // height then width, big-endian, after marker, length and precision: 20000 x 20000
    for (const qsizetype at : {sof + 5, sof + 7}) {
        huge[at] = static_cast<char>(20000 >> 8);
        huge[at + 1] = static_cast<char>(20000 & 0xFF);
    }
    try {
        JpegImage::decode(huge);
        ADD_FAILURE() << "decoded";
    } catch (const JpegError& error) {
        EXPECT_EQ(std::string(error.what()), "The picture is too large: 20000 x 20000 pixels");
    }
}

} // namespace
} // namespace quorvel::platform
