#pragma once

#include "picture.h"

#include <QByteArray>
#include <QImage>

// A JPEG picture decoded by libjpeg: the header is read at load, the pixels on first draw.
class JpegPicture : public Picture
{
public:
    // Larger pictures are refused at load rather than risk an enormous allocation.
    static constexpr qint64 maxPixels = 64LL * 1024 * 1024;

    // nullptr after one line on stderr when the header is unusable; `name` labels messages.
    static std::unique_ptr<JpegPicture> fromData(const QByteArray &data,
                                                 const QString &name = QString());

    QSize naturalSize() const override { return m_size; }
    void draw(QPainter &painter, const QPoint &topLeft) const override;

    // The decoded pixels, 24-bit colour kept as RGB32, decoding them on the first call; null when
    // the data is damaged.
    const QImage &image() const;

    // How many decodes have run in this process, so tests can see when decoding happens.
    static int decodeCount();

private:
    JpegPicture() = default;

    mutable QByteArray m_data; // dropped once decoded
    QString m_name;
    QSize m_size;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};
