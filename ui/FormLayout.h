#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quorvel {

// The window's places and sizes are given for a font whose line is 13 pixels high (the
// layout was made at 96 dots per inch). Where the font comes out taller or shorter, every
// place and size is scaled by the ratio of the two line heights, so text fits its controls.
class FormLayout {
public:
    static constexpr int DesignLineHeight = 13;

    explicit FormLayout(const QFont& font);
    explicit FormLayout(double scale) : m_scale(scale) {}

    double scale() const { return m_scale; }

    int scaled(int pixels) const;
    QSize scaled(QSize size) const;
    QRect scaled(QRect rect) const;

    // Left edge that keeps a control's centre at the fraction num/den of its parent's width,
    // the place of a control anchored to neither side.
    static int centredLeft(int parentWidth, int width, int num, int den);

private:
    double m_scale;
};

} // namespace quorvel
