#include "picturebox.h"

#include "imagebands.h"
#include "metafilepicture.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Pictures are illustrations: clicks belong to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(std::unique_ptr<Picture> picture)
{
    m_picture = std::move(picture);
    m_shapes = QImage();
    update();
}

const Picture *PictureBox::picture() const
{
    return m_picture.get();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter painter(this); // a widget's painter is already clipped to the widget
    if (!dynamic_cast<const MetafilePicture *>(m_picture.get())) {
        m_picture->draw(painter, QPoint(0, 0));
        return;
    }
    // Replaying hundreds of shapes at every paint is slow; the picture never changes, so its
    // shapes are kept as pixels, at device resolution so that they stay sharp when scaled.
    const qreal ratio = devicePixelRatioF();
    if (m_shapes.isNull() || m_shapes.devicePixelRatio() != ratio) {
        const QSize shown = m_picture->naturalSize().boundedTo(size());
        m_shapes = QImage(shown * ratio, QImage::Format_ARGB32_Premultiplied);
        m_shapes.setDevicePixelRatio(ratio);
        m_shapes.fill(Qt::transparent);
        QPainter shapes(&m_shapes);
        m_picture->draw(shapes, QPoint(0, 0));
    }
    drawImageInBands(painter, QPointF(0, 0), m_shapes, m_shapes.rect());
}
