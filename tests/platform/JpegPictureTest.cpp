#include "platform/JpegPicture.h"

#include "platform/JpegError.h"
#include "tests/platform/JpegSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

using test::closeTo;
using test::encodeJpeg;
using test::twoColourImage;

// A wide two-colour picture in a tall box, as the About box shows its portrait.
class JpegPictureTest : public testing::Test {
protected:
    void SetUp() override {
        m_picture.resize(81, 137);
        m_picture.setJpegData(encodeJpeg(twoColourImage(60, 20, Qt::red, Qt::blue)));
    }
    QColor shownAt(int x, int y) { return m_picture.grab().toImage().pixelColor(x, y); }

    JpegPicture m_picture;
};

TEST_F(JpegPictureTest, StretchesThePictureOverTheWholeBox) {
    EXPECT_EQ(m_picture.image().size(), QSize(60, 20));
    const struct {
        QPoint at;
        QColor expected;
    } cases[] = {
        {{2, 2}, Qt::red},   {{2, 134}, Qt::red},   {{30, 68}, Qt::red},
        {{78, 2}, Qt::blue}, {{78, 134}, Qt::blue}, {{50, 68}, Qt::blue},
    };
    for (const auto& c : cases) {
        const QColor shown = shownAt(c.at.x(), c.at.y());
        EXPECT_TRUE(closeTo(shown, c.expected))
            << c.at.x() << "," << c.at.y() << " shows " << shown.name().toStdString();
    }
}

TEST_F(JpegPictureTest, FollowsANewSize) {
    m_picture.resize(200, 40);
    EXPECT_TRUE(closeTo(shownAt(190, 35), Qt::blue));
    EXPECT_TRUE(closeTo(shownAt(10, 35), Qt::red));
}

TEST_F(JpegPictureTest, ADamagedPictureKeepsTheOneShown) {
    EXPECT_THROW(m_picture.setJpegData(QByteArray("garbage")), JpegError);
    EXPECT_EQ(m_picture.image().size(), QSize(60, 20));
}

TEST_F(JpegPictureTest, LoadsFromAStoredFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile stored(folder.filePath(QStringLiteral("picture.jpg")));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(encodeJpeg(twoColourImage(30, 50, Qt::white, Qt::white)));
    stored.close();
    m_picture.loadFromResource(stored.fileName());
    EXPECT_EQ(m_picture.image().size(), QSize(30, 50));
    EXPECT_THROW(m_picture.loadFromResource(folder.filePath(QStringLiteral("missing.jpg"))),
                 JpegError);
}

} // namespace
} // namespace quorvel::platform
