#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace quorvel::platform {

// The picture control that shows a JPEG stored with the form, stretched to fill its
// whole box without keeping the picture's proportions, scaled smoothly.
class JpegPicture : public QWidget {
    Q_OBJECT

public:
    explicit JpegPicture(QWidget* parent = nullptr);

    // Both raise JpegError when the data cannot be read or decoded; the picture shown
    // stays as it was.
    void setJpegData(const QByteArray& bytes);
    void loadFromResource(const QString& path);

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QPixmap m_scaled; // m_image scaled to the widget's size in device pixels
};

} // namespace quorvel::platform
