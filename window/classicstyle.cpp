#include "classicstyle.h"

#include "imagebands.h"
#include "wholepixels.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Looks differ by state, size, scale, colours and the option's details; few occur.
constexpr qsizetype maxKept = 64;

void append(QByteArray &key, quint32 value)
{
    key.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void appendDetails(QByteArray &key, const QStyleOptionButton &button)
{
    append(key, quint32(button.features));
}

void appendDetails(QByteArray &key, const QStyleOptionFrame &frame)
{
    append(key, quint32(frame.lineWidth));
    append(key, quint32(frame.midLineWidth));
    append(key, quint32(frame.features));
    append(key, quint32(frame.frameShape));
}

// How many pixels deep from each edge the frame reaches: the inside past that depth is all
// background. The whole box when no inside is left.
int ringDepth(const QImage &pixels, QRgb background)
{
    const int w = pixels.width(), h = pixels.height();
    const std::vector<QRgb> plain(size_t(w), background);
    for (int depth = 0; 2 * depth < std::min(w, h); ++depth) {
        bool plainInside = true;
        for (int y = depth; y < h - depth && plainInside; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y)) + depth;
            plainInside = std::memcmp(line, plain.data(), size_t(w - 2 * depth) * sizeof(QRgb)) == 0;
        }
        if (plainInside)
            return depth;
    }
    return std::min(w, h);
}

// Every pixel's alpha at once: the loop has no branch and the compiler widens it.
bool opaque(const QImage &pixels)
{
    const int w = pixels.width(), h = pixels.height();
    QRgb all = ~QRgb(0);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < w; ++x)
            all &= line[x];
    }
    return qAlpha(all) == 255;
}

} // namespace

ClassicStyle::ClassicStyle(QStyle *base) : QProxyStyle(base) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // The tab row scrolls by whole tabs: the left-most one is never torn, and shows its edge.
    if (element == PE_IndicatorTabTearLeft)
        return;
    const Draw draw = [&](const QStyleOption &at, QPainter *p) {
        if (element == PE_FrameLineEdit && (at.state & State_Sunken))
            drawSunkenEdge(at, p);
        else
            QProxyStyle::drawPrimitive(element, &at, p, widget);
    };
    bool drawn = false;
    if (element == PE_IndicatorRadioButton) // round: its corners show the button's background
        drawn = drawKept<QStyleOptionButton>(element, option, painter, widget, Cover::OnBackground, draw);
    else if (element == PE_IndicatorCheckBox)
        drawn = drawKept<QStyleOptionButton>(element, option, painter, widget, Cover::Whole, draw);
    else if (element == PE_FrameGroupBox)
        drawn = drawKept<QStyleOptionFrame>(element, option, painter, widget, Cover::Frame, draw);
    else if (element == PE_FrameLineEdit) // four poly-lines at every paint otherwise
        drawn = drawKept<QStyleOptionFrame>(element, option, painter, widget, Cover::Ring, draw);
    if (!drawn)
        draw(*option, painter);
}

// The classic sunken edge of an entry box: dark grey and black at the top and left, white and the
// light 3-D grey at the bottom and right (where the Windows style puts the background colour).
// Each line is one logical pixel, filled through the painter's scale like the bevels of panels and
// radio groups, so that at any density the lines meet each other and the field the entry box fills
// inside them, and none lies past the device pixels the box covers. Qt's own edge draws one-device-
// pixel lines at every scale, which leaves a gap before the field and, at 1.5, loses the outer
// bottom line to the box's clip.
void ClassicStyle::drawSunkenEdge(const QStyleOption &option, QPainter *painter)
{
    const QRect r = option.rect;
    if (r.width() < 4 || r.height() < 4)
        return;
    const QPalette &palette = option.palette;
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const struct { QPalette::ColorRole role; QRect lines[2]; } edges[] = {
        {QPalette::Dark, {{x, y, w - 1, 1}, {x, y, 1, h - 1}}},
        {QPalette::Light, {{x, y + h - 1, w, 1}, {x + w - 1, y, 1, h}}},
        {QPalette::Shadow, {{x + 1, y + 1, w - 3, 1}, {x + 1, y + 1, 1, h - 3}}},
        {QPalette::Midlight, {{x + 1, y + h - 2, w - 2, 1}, {x + w - 2, y + 1, 1, h - 2}}},
    };
    for (const auto &edge : edges)
        for (const QRect &line : edge.lines)
            painter->fillRect(line, palette.color(edge.role));
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    const Draw draw = [&](const QStyleOption &at, QPainter *p) {
        QProxyStyle::drawControl(element, &at, p, widget);
    };
    const int part = 0x10000 + element;
    bool drawn = false;
    if (element == CE_PushButtonBevel)
        drawn = drawKept<QStyleOptionButton>(part, option, painter, widget, Cover::Whole, draw);
    else if (element == CE_ShapedFrame) // a panel's bevel, drawn before its caption
        drawn = drawKept<QStyleOptionFrame>(part, option, painter, widget, Cover::Frame, draw);
    if (!drawn)
        QProxyStyle::drawControl(element, option, painter, widget);
}

// Draws the part from its kept pixels, drawing and keeping them first if need be. Returns false,
// having drawn nothing, where the kept pixels cannot stand in exactly: off whole device pixels,
// under a transformation or blending, over a background that is not the widget's plain fill, or
// for a look that does not lie in its box as `cover` says.
template<typename Option>
bool ClassicStyle::drawKept(int part, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget, Cover cover, const Draw &draw) const
{
    const auto *typed = qstyleoption_cast<const Option *>(option);
    if (!typed || !painter || option->rect.isEmpty() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m11();
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0)
        return false;
    const QPointF corner = device.map(QPointF(option->rect.topLeft()));
    const QSizeF size = QSizeF(option->rect.size()) * scale;
    if (!whole(corner.x()) || !whole(corner.y()) || !whole(size.width()) || !whole(size.height()))
        return false;

    QColor background(Qt::transparent);
    if (cover == Cover::OnBackground || cover == Cover::Frame) {
        if (!widget || !widget->autoFillBackground())
            return false;
        const QBrush brush = widget->palette().brush(widget->backgroundRole());
        if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
            return false;
        background = brush.color();
    }

    QByteArray key;
    key.reserve(qsizetype(sizeof(quint32)) * (12 + QPalette::NColorRoles)); // one allocation, not a dozen
    append(key, quint32(part));
    append(key, quint32(option->state));
    appendDetails(key, *typed);
    append(key, quint32(std::lround(size.width())));
    append(key, quint32(std::lround(size.height())));
    append(key, quint32(std::lround(scale * 1000)));
    append(key, background.rgba());
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        append(key, option->palette.color(QPalette::ColorRole(role)).rgba());

    Option at = *typed;
    at.rect.moveTopLeft(QPoint(0, 0));
    return putBack(key, at, option->rect, painter, background, cover, draw);
}

bool ClassicStyle::putBack(const QByteArray &key, const QStyleOption &at, const QRect &box,
                           QPainter *painter, const QColor &background, Cover cover,
                           const Draw &draw) const
{
    auto kept = m_kept.constFind(key);
    if (kept == m_kept.constEnd()) {
        const qreal scale = painter->deviceTransform().m11();
        Kept made;
        made.pixels = QImage((QSizeF(box.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        made.pixels.setDevicePixelRatio(scale);
        made.pixels.fill(background);
        {
            QPainter p(&made.pixels);
            p.setRenderHints(painter->renderHints());
            draw(at, &p);
        }
        if (cover == Cover::Whole && !opaque(made.pixels))
            made.pixels = QImage();
        if (cover == Cover::Frame || cover == Cover::Ring) {
            const int w = made.pixels.width(), h = made.pixels.height();
            made.ring = ringDepth(made.pixels, background.rgba());
            // The edges are put back in whole logical pixels; a frame too deep for that is kept whole.
            if (!whole(made.ring / scale) || 2 * made.ring >= std::min(w, h))
                made.ring = 0;
            // Drawn over nothing, a ring's edges must hide whatever lies under them.
            if (cover == Cover::Ring
                && (made.ring == 0 || !opaque(made.pixels.copy(0, 0, w, made.ring))
                    || !opaque(made.pixels.copy(0, h - made.ring, w, made.ring))
                    || !opaque(made.pixels.copy(0, 0, made.ring, h))
                    || !opaque(made.pixels.copy(w - made.ring, 0, made.ring, h))))
                made.pixels = QImage();
            if (made.ring > 0 && !made.pixels.isNull()) {
                const int ring = made.ring;
                made.sides[0] = made.pixels.copy(0, ring, ring, h - 2 * ring);
                made.sides[1] = made.pixels.copy(w - ring, ring, ring, h - 2 * ring);
                QImage ends(w, 2 * ring, made.pixels.format());
                ends.setDevicePixelRatio(scale);
                QPainter join(&ends);
                join.setCompositionMode(QPainter::CompositionMode_Source);
                join.drawImage(QPoint(0, 0), made.pixels.copy(0, 0, w, ring));
                join.drawImage(QPointF(0, ring / scale), made.pixels.copy(0, h - ring, w, ring));
                join.end();
                made.pixels = ends;
            }
        }
        if (m_kept.size() >= maxKept)
            m_kept.clear();
        kept = m_kept.insert(key, made);
    }
    if (kept->pixels.isNull())
        return false;
    if (kept->ring == 0) {
        drawImageInBands(*painter, box.topLeft(), kept->pixels, kept->pixels.rect());
        return true;
    }
    // The inside of a frame is the background the widget was filled with; only the edges differ.
    const QImage &ends = kept->pixels;
    const qreal scale = ends.devicePixelRatio();
    const int ring = kept->ring, w = ends.width();
    const qreal depth = ring / scale, height = box.height(); // logical
    painter->drawImage(QPointF(box.topLeft()), ends, QRect(0, 0, w, ring));
    painter->drawImage(box.topLeft() + QPointF(0, height - depth), ends, QRect(0, ring, w, ring));
    const QImage &left = kept->sides[0], &right = kept->sides[1];
    drawImageInBands(*painter, box.topLeft() + QPointF(0, depth), left, left.rect());
    drawImageInBands(*painter, box.topLeft() + QPointF(box.width() - depth, depth), right,
                     right.rect());
    return true;
}
