#include "classicstyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace {

// Looks differ by state, size, scale, colours and the button's features; few occur.
constexpr qsizetype maxKept = 64;

bool whole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

void append(QByteArray &key, quint32 value)
{
    key.append(reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

ClassicStyle::ClassicStyle(QStyle *base) : QProxyStyle(base) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // An option mark is round: its corners show the button's own background.
    const bool round = element == PE_IndicatorRadioButton;
    if ((round || element == PE_IndicatorCheckBox)
        && drawKept(element, option, painter, widget, round,
                    [&](const QStyleOptionButton &at, QPainter *p) {
                        QProxyStyle::drawPrimitive(element, &at, p, widget);
                    }))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    if (element == CE_PushButtonBevel
        && drawKept(0x10000 + element, option, painter, widget, false,
                    [&](const QStyleOptionButton &at, QPainter *p) {
                        QProxyStyle::drawControl(element, &at, p, widget);
                    }))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Draws the part from its kept pixels, drawing and keeping them first if need be. Returns false,
// having drawn nothing, where the kept pixels cannot stand in exactly: off whole device pixels,
// under a transformation or blending, or for a look that does not cover its box (drawn over
// `widget`'s plain background with `onBackground`, over nothing otherwise).
bool ClassicStyle::drawKept(int part, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget, bool onBackground, const Draw &draw) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button || !painter || option->rect.isEmpty() || painter->opacity() != 1.0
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
    if (onBackground) {
        if (!widget || !widget->autoFillBackground())
            return false;
        const QBrush brush = widget->palette().brush(widget->backgroundRole());
        if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
            return false;
        background = brush.color();
    }

    QByteArray key;
    append(key, quint32(part));
    append(key, quint32(option->state));
    append(key, quint32(button->features));
    append(key, quint32(std::lround(size.width())));
    append(key, quint32(std::lround(size.height())));
    append(key, quint32(std::lround(scale * 1000)));
    append(key, background.rgba());
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        append(key, option->palette.color(QPalette::ColorRole(role)).rgba());

    auto kept = m_kept.constFind(key);
    if (kept == m_kept.constEnd()) {
        QImage pixels(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(scale);
        pixels.fill(background);
        QStyleOptionButton at = *button;
        at.rect.moveTopLeft(QPoint(0, 0));
        {
            QPainter p(&pixels);
            p.setRenderHints(painter->renderHints());
            draw(at, &p);
        }
        if (!onBackground) {
            // Only a look that covers its whole box can be put back over anything.
            for (int y = 0; y < pixels.height() && !pixels.isNull(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
                for (int x = 0; x < pixels.width(); ++x) {
                    if (qAlpha(line[x]) != 255) {
                        pixels = QImage();
                        break;
                    }
                }
            }
        }
        if (m_kept.size() >= maxKept)
            m_kept.clear();
        kept = m_kept.insert(key, pixels);
    }
    if (kept->isNull())
        return false;
    painter->drawImage(option->rect.topLeft(), *kept);
    return true;
}
