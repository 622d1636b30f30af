#include "imagebands.h"

#include "wholepixels.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

void drawImageInBands(QPainter &painter, const QPointF &topLeft, const QImage &image,
                      const QRect &source)
{
    // Only an image drawn pixel for pixel is cut: a scaled one would be sampled afresh at each
    // cut. A band is a whole number of logical and of device rows, so that each lands exactly
    // where the whole image would have put it.
    const QTransform device = painter.deviceTransform();
    const qreal scale = image.devicePixelRatio();
    int band = 0;
    if (device.type() <= QTransform::TxScale && device.m11() == device.m22()
        && std::abs(device.m22() - scale) < 1e-9) {
        for (int rows = int(64 / scale); rows >= 1 && band == 0; --rows)
            if (whole(rows * scale))
                band = rows;
    }
    const int deviceBand = int(std::lround(band * scale));
    if (band == 0 || source.height() <= deviceBand) {
        painter.drawImage(topLeft, image, source);
        return;
    }
    for (int row = 0, logical = 0; row < source.height(); row += deviceBand, logical += band)
        painter.drawImage(topLeft + QPointF(0, logical), image,
                          QRect(source.x(), source.y() + row, source.width(),
                                std::min(deviceBand, source.height() - row)));
}
