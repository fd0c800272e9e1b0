#include "ui/FormLayout.h"

#include <QFontMetrics>
#include <cmath>

namespace quorvel {

FormLayout::FormLayout(const QFont& font)
    : m_scale(static_cast<double>(QFontMetrics(font).height()) / DesignLineHeight) {}

int FormLayout::scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * m_scale));
}

QSize FormLayout::scaled(QSize size) const {
    return {scaled(size.width()), scaled(size.height())};
}

QRect FormLayout::scaled(QRect rect) const {
    return {scaled(rect.x()), scaled(rect.y()), scaled(rect.width()), scaled(rect.height())};
}

int FormLayout::centredLeft(int parentWidth, int width, int num, int den) {
    return static_cast<int>(
        std::lround(static_cast<double>(parentWidth) * num / den - width / 2.0));
}

} // namespace quorvel
