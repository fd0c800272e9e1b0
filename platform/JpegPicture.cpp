#include "platform/JpegPicture.h"

#include "platform/JpegError.h"
#include "platform/JpegImage.h"

#include <QFile>
#include <QPainter>

namespace quorvel::platform {

JpegPicture::JpegPicture(QWidget* parent) : QWidget(parent) {}

void JpegPicture::setJpegData(const QByteArray& bytes) {
    m_image = JpegImage::decode(bytes);
    m_scaled = QPixmap();
    update();
}

void JpegPicture::loadFromResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw JpegError("The picture " + path.toStdString() + " cannot be read");
    }
    setJpegData(file.readAll());
}

void JpegPicture::paintEvent(QPaintEvent* /*event*/) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    // Scaled once per size with the toolkit's smooth (area-averaging) scaler, which
    // keeps a strong reduction free of the jagged look of a bilinear draw.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (m_scaled.isNull() || m_scaled.size() != target) {
        m_scaled = QPixmap::fromImage(
            m_image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_scaled);
}

} // namespace quorvel::platform
