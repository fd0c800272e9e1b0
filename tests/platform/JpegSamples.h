#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace quorvel::test {

// Baseline JPEG files made on the spot with libjpeg's compressor.
QByteArray encodeJpeg(const QImage& image, bool greyscale = false);

// A picture whose left half is `left` and right half `right`.
QImage twoColourImage(int width, int height, QColor left, QColor right);

// Whether two colours agree within what JPEG's loss leaves.
bool closeTo(QColor actual, QColor expected, int tolerance = 24);

} // namespace quorvel::test
