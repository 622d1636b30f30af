#include "keptlook.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>
#include <optional>

namespace {

quint64 putBackCount = 0;

bool whole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// Where the widget's box lies in the image it is painted into, where pixels can be read back and
// put back one to one; null where they cannot.
struct Place
{
    QImage *image = nullptr;
    QRect box; // device pixels
    qreal scale = 1;
};

Place placeOf(QPainter &painter, const QWidget *widget)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    const QTransform transform = painter.deviceTransform();
    const qreal scale = transform.m11();
    if (transform.type() > QTransform::TxScale || transform.m22() != scale || scale <= 0)
        return {};
    const QPointF corner = transform.map(QPointF(0, 0));
    const QSizeF size = QSizeF(widget->size()) * scale;
    if (!whole(corner.x()) || !whole(corner.y()) || !whole(size.width()) || !whole(size.height()))
        return {};
    auto *image = static_cast<QImage *>(device);
    const QRect box(QPoint(int(std::lround(corner.x())), int(std::lround(corner.y()))),
                    QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
    if (box.isEmpty() || !image->rect().contains(box))
        return {};
    return {image, box, scale};
}

// The plain colour Qt fills the widget with before it paints; transparent for one that covers
// itself, and nothing for a fill that is not plain.
std::optional<QRgb> backgroundOf(const QWidget *widget, KeptLook::Cover cover)
{
    if (cover == KeptLook::Cover::Itself)
        return QRgb(0);
    if (!widget->autoFillBackground())
        return std::nullopt;
    const QBrush &brush = widget->palette().brush(widget->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color().rgba();
}

} // namespace

LookKey &LookKey::operator<<(const QStyleOption &option)
{
    *this << quint32(option.state) << quint32(option.direction) << quint32(option.rect.width())
          << quint32(option.rect.height());
    return colours(option.palette, option.palette.currentColorGroup());
}

LookKey &LookKey::colours(const QPalette &palette, QPalette::ColorGroup group)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        m_values.append(palette.color(group, QPalette::ColorRole(role)).rgba());
    return *this;
}

struct KeptLook::Kept
{
    explicit Kept(LookKey key) : key(std::move(key)) {}

    LookKey key;
    QFont font;
    const QStyle *style = nullptr;
    QSize size;
    Cover cover = Cover::Background;
    QRgb background = 0;
    QImage pixels; // device pixels, in the device's format and scale
};

KeptLook::KeptLook() = default;
KeptLook::~KeptLook() = default;

bool KeptLook::putBack(QPainter &painter, const QWidget *widget, const LookKey &key) const
{
    if (!m_kept || m_kept->size != widget->size() || !(m_kept->key == key)
        || m_kept->style != widget->style() || m_kept->font != widget->font())
        return false;
    const Place place = placeOf(painter, widget);
    if (!place.image || place.image->format() != m_kept->pixels.format()
        || place.scale != m_kept->pixels.devicePixelRatio())
        return false;
    const auto background = backgroundOf(widget, m_kept->cover);
    if (!background || *background != m_kept->background)
        return false;
    painter.drawImage(QPoint(0, 0), m_kept->pixels);
    ++putBackCount;
    return true;
}

void KeptLook::keep(QPainter &painter, const QWidget *widget, const QPaintEvent *event, LookKey key,
                    Cover cover)
{
    m_kept.reset();
    const QRegion &painted = event->region();
    if (painter.hasClipping() || !painted.boundingRect().contains(widget->rect())
        || (painted.rectCount() > 1 && !(QRegion(widget->rect()) - painted).isEmpty()))
        return;
    const auto background = backgroundOf(widget, cover);
    if (!background)
        return;
    const Place place = placeOf(painter, widget);
    if (!place.image)
        return;
    m_kept = std::make_unique<Kept>(std::move(key));
    m_kept->font = widget->font();
    m_kept->style = widget->style();
    m_kept->size = widget->size();
    m_kept->cover = cover;
    m_kept->background = *background;
    m_kept->pixels = place.image->copy(place.box);
    m_kept->pixels.setDevicePixelRatio(place.scale);
}

void KeptLook::forget()
{
    m_kept.reset();
}

quint64 KeptLook::putBacks()
{
    return putBackCount;
}
