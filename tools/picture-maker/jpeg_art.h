#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Shared means of the JPEG scenes: clip art from Debian's openclipart-svg, a fixed-seed random
// source, and the cartoon parts (faces, limbs, hands, shoes) of the page 4 characters.
namespace art {

using Recolour = std::function<QColor(const QColor &)>;

// Problems met while drawing (a missing clip art file); the maker fails when any were recorded.
QStringList &problems();

// `name` is a path under the collection's svg folder without ".svg".
QSizeF clipArtSize(const QString &name);
// Draws the clip art fitted into `target` with its proportions kept, centred; every colour of
// the file passes through `recolour` first. Elements outside the drawing's view box are clipped.
void drawClipArt(QPainter &p, const QString &name, const QRectF &target, const Recolour &recolour = {});
// Draws only the view box part `source` (in the file's own units) of the clip art into `target`.
void drawClipArtPart(QPainter &p, const QString &name, const QRectF &source, const QRectF &target,
                     const Recolour &recolour = {});

// Keeps the lightness of a source colour but gives it the hue and saturation of `tint`.
QColor tinted(const QColor &source, const QColor &tint);

// Same numbers on every run.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    double next(); // in [0, 1)
    double range(double low, double high) { return low + (high - low) * next(); }
    int below(int n) { return int(next() * n) % n; }

private:
    std::uint32_t m_state;
};

QColor jitter(const QColor &c, Random &random, int amount);

// Cartoon parts, outlined in black.
void drawFace(QPainter &p, QPointF centre, double size, bool openMouth = false, double lookX = 0.0);
// A limb along the points, as a thick black stroke.
void drawLimb(QPainter &p, const QList<QPointF> &points, double width);
void drawGlove(QPainter &p, QPointF at, double radius);
void drawShoe(QPainter &p, QPointF heel, double length, bool towardsRight, const QColor &colour = QColor(200, 30, 30));

// A soft elliptic shadow, darkest at its centre.
void softShadow(QPainter &p, QPointF centre, double rx, double ry, int alpha = 80);

QPainterPath roundedRect(const QRectF &r, double radius);

} // namespace art
