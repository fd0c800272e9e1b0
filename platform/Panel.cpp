#include "platform/Panel.h"

#include <QPainter>

namespace quorvel::platform {

namespace {

// Draws one bevel along the inside of rect and returns the rect inside it: a raised
// bevel is lit on its top and left edges, a lowered one on its bottom and right.
QRect drawBevel(QPainter& painter, const QRect& rect, Panel::Bevel bevel, const QPalette& palette) {
    if (bevel == Panel::Bevel::None || rect.isEmpty()) {
        return rect;
    }
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor& topLeft = bevel == Panel::Bevel::Raised ? light : shadow;
    const QColor& bottomRight = bevel == Panel::Bevel::Raised ? shadow : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // The lit edges own the bottom-left corner, the shaded ones the top-right.
    painter.setPen(bottomRight);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft() + QPoint(1, 0), rect.bottomRight());
    return rect.adjusted(1, 1, -1, -1);
}

} // namespace

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::setBevelOuter(Bevel bevel) {
    m_bevelOuter = bevel;
    update();
}

void Panel::setBevelInner(Bevel bevel) {
    m_bevelInner = bevel;
    update();
}

void Panel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect inside = drawBevel(painter, rect(), m_bevelOuter, palette());
    drawBevel(painter, inside, m_bevelInner, palette());
}

} // namespace quorvel::platform
