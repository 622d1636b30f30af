#include "keptlook.h"

#include "wholepixels.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

quint64 putBackCount = 0;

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
    if (!widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent)
        || widget->testAttribute(Qt::WA_NoSystemBackground) || widget->testAttribute(Qt::WA_StyledBackground))
        return std::nullopt; // Qt would not fill it, or not plainly
    const QBrush &brush = widget->palette().brush(widget->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color().rgba();
}

// The part of `box` (device pixels) that holds every pixel other than `plain`, widened to whole
// logical pixels; empty where the box is all plain. Rows are trimmed at the top, the bottom and
// the right: what the controls draw starts at their left edge.
QRect inkOf(const QImage &image, const QRect &box, QRgb plain, int scale)
{
    const int w = box.width();
    const qsizetype stride = image.bytesPerLine();
    const uchar *first = image.constBits() + box.top() * stride + box.left() * qsizetype(sizeof(QRgb));
    const auto line = [&](int y) { return reinterpret_cast<const QRgb *>(first + y * stride); };
    const std::vector<QRgb> plainRow(size_t(w), plain);
    const auto isPlain = [&](const QRgb *from, int count) {
        return std::memcmp(from, plainRow.data(), size_t(count) * sizeof(QRgb)) == 0;
    };
    int top = 0, bottom = box.height() - 1;
    while (top <= bottom && isPlain(line(top), w))
        ++top;
    if (top > bottom)
        return {};
    while (isPlain(line(bottom), w))
        --bottom;
    int right = -1;
    for (int y = top; y <= bottom && right < w - 1; ++y) {
        const QRgb *row = line(y);
        if (!isPlain(row + right + 1, w - 1 - right)) {
            int x = w - 1;
            while (row[x] == plain)
                --x;
            right = x;
        }
    }
    return QRect(QPoint(0, top / scale * scale),
                 QPoint((right / scale + 1) * scale - 1, (bottom / scale + 1) * scale - 1));
}

} // namespace

LookKey &LookKey::operator<<(const QStyleOption &option)
{
    *this << quint32(option.state) << quint32(option.direction) << quint32(option.rect.width())
          << quint32(option.rect.height());
    return colours(option.palette, option.palette.currentColorGroup());
}

// The palette's cache key changes whenever its colours do: cheaper than the colours themselves.
// Another palette of the same colours only costs one paint afresh.
LookKey &LookKey::colours(const QPalette &palette, QPalette::ColorGroup group)
{
    const auto contents = quint64(palette.cacheKey());
    return *this << quint32(contents) << quint32(contents >> 32) << quint32(group);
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
    QImage::Format format = QImage::Format_Invalid; // the device's
    qreal scale = 1;
    // Device pixels at `at` (logical); outside them the widget is its plain background, which Qt
    // fills it with before every paint. Null when it is all background.
    QImage pixels;
    QPoint at;
};

KeptLook::KeptLook() = default;
KeptLook::~KeptLook() = default;

bool KeptLook::putBack(QPainter &painter, const QWidget *widget, const LookKey &key) const
{
    if (!m_kept || m_kept->size != widget->size() || !(m_kept->key == key)
        || m_kept->style != widget->style() || m_kept->font != widget->font())
        return false;
    const Place place = placeOf(painter, widget);
    if (!place.image || place.image->format() != m_kept->format || place.scale != m_kept->scale)
        return false;
    const auto background = backgroundOf(widget, m_kept->cover);
    if (!background || *background != m_kept->background)
        return false;
    if (!m_kept->pixels.isNull())
        painter.drawImage(m_kept->at, m_kept->pixels);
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
    m_kept->format = place.image->format();
    m_kept->scale = place.scale;
    // Over a plain fill only what differs from it is kept (at whole scales, in 32-bit pixels).
    QRect ink(QPoint(0, 0), place.box.size());
    const int scale = int(std::lround(place.scale));
    const QImage::Format format = m_kept->format;
    if (cover == Cover::Background && whole(place.scale)
        && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied))
        ink = inkOf(*place.image, place.box, *background, scale);
    if (ink.isEmpty())
        return;
    m_kept->pixels = place.image->copy(ink.translated(place.box.topLeft()));
    m_kept->pixels.setDevicePixelRatio(place.scale);
    m_kept->at = ink.topLeft() / scale;
}

void KeptLook::forget()
{
    m_kept.reset();
}

quint64 KeptLook::putBacks()
{
    return putBackCount;
}
