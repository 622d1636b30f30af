/*
 * Turns a picture's filled paths into integer rings in metafile units. flatten() takes the shapes
 * in drawing order through clipping, simplifying, rounding and a size test, then hands the
 * survivors to withoutHidden(), which paints them to see which still show. naturalSize() sets the
 * scale for both stages, so detail is judged in pixels while coordinates stay in units. The order
 * of shapes must be kept throughout, because later ones cover earlier ones.
 */
#include "wmf_scene.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wmf {

namespace {

// Integer-only rounding for a numerator of zero or more and a positive denominator: 5 / 2 becomes
// (10 + 2) / 4 = 3.
qint64 roundHalfAway(qint64 numerator, qint64 denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    // Both ends coincide, so there is no direction to project on, and dividing by len2 would fail.
    if (len2 <= 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0);
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Marks in `keep` the points strictly between `from` and `to` that the outline needs; the caller
// must have marked both ends. The farthest point is kept if it lies beyond the tolerance, and each
// half is then treated alike. With no point in between, `at` stays -1 and the recursion ends.
void simplify(const QPolygonF &in, int from, int to, double tolerance, std::vector<bool> &keep)
{
    double worst = -1;
    int at = -1;
    for (int i = from + 1; i < to; ++i) {
        const double d = distanceToSegment(in[i], in[from], in[to]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (at >= 0 && worst > tolerance) {
        keep[at] = true;
        simplify(in, from, at, tolerance, keep);
        simplify(in, at, to, tolerance, keep);
    }
}

// Douglas-Peucker on a closed ring, split at its point farthest from the first.
QPolygonF simplifyRing(QPolygonF ring, double tolerance)
{
    if (ring.size() > 1 && ring.first() == ring.last())
        ring.removeLast();
    const int n = int(ring.size());
    if (n < 4)
        return ring;
    int far = 0;
    double farthest = -1;
    for (int i = 1; i < n; ++i) {
        const double d = std::hypot(ring[i].x() - ring[0].x(), ring[i].y() - ring[0].y());
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    // The first point is repeated at index n so that the second chain, from `far` back to the
    // start, has an end to measure against. The copy is left out of the result, which is an open
    // ring.
    QPolygonF closed = ring;
    closed.append(ring.first());
    std::vector<bool> keep(closed.size(), false);
    keep[0] = keep[far] = keep[n] = true;
    simplify(closed, 0, far, tolerance, keep);
    simplify(closed, far, n, tolerance, keep);
    QPolygonF out;
    for (int i = 0; i < n; ++i)
        if (keep[i])
            out.append(closed[i]);
    return out;
}

// Shoelace formula; the absolute value makes the ring's direction irrelevant. The corners (0,0),
// (4,0), (0,3) give 12 / 2 = 6.
double area(const QPolygon &ring)
{
    double twice = 0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        twice += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return std::abs(twice) / 2;
}

QPainterPath pathOf(const FlatShape &shape)
{
    QPainterPath path;
    path.setFillRule(shape.winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygon &ring : shape.rings) {
        path.addPolygon(QPolygonF(ring));
        path.closeSubpath();
    }
    return path;
}

// Drops the shapes that later ones cover all but a sliver of, judged on a grid four times
// finer than the picture's pixels: each shape paints its own index.
std::vector<FlatShape> withoutHidden(std::vector<FlatShape> shapes, QSize box, QSize natural)
{
    constexpr int fine = 4;
    QImage owners(natural * fine, QImage::Format_RGB32);
    // White is the "nobody" index, valid while there are fewer shapes than 0xFFFFFF. Antialiasing
    // must stay off, since a blended edge colour would read as some other shape's index.
    owners.fill(0xFFFFFF);
    QPainter painter(&owners);
    painter.setPen(Qt::NoPen);
    painter.scale(double(owners.width()) / box.width(), double(owners.height()) / box.height());
    for (size_t i = 0; i < shapes.size(); ++i)
        painter.fillPath(pathOf(shapes[i]), QColor::fromRgb(QRgb(i)));
    painter.end();
    std::vector<int> visible(shapes.size(), 0);
    for (int y = 0; y < owners.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(owners.constScanLine(y));
        for (int x = 0; x < owners.width(); ++x) {
            const QRgb owner = line[x] & 0xFFFFFF;
            if (owner < shapes.size())
                ++visible[owner];
        }
    }
    std::vector<FlatShape> kept;
    // A shape needs at least three fine pixels, of the 16 in one picture pixel, to stay.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (visible[i] > 2)
            kept.push_back(std::move(shapes[i]));
    return kept;
}

} // namespace

// Rounds twice, first to hundredths of a millimetre (2540 to the inch), then to pixels. At 1440
// units per inch, 1000 units become 1764 and then 67 pixels. The 64-bit products keep large boxes
// from overflowing.
QSize naturalSize(const MetafilePicture &picture)
{
    const qint64 u = picture.unitsPerInch;
    const qint64 wMm = roundHalfAway(qint64(picture.box.width()) * 2540, u);
    const qint64 hMm = roundHalfAway(qint64(picture.box.height()) * 2540, u);
    return QSize(int(roundHalfAway(wMm * 96, 2540)), int(roundHalfAway(hMm * 96, 2540)));
}

std::vector<FlatShape> flatten(const MetafilePicture &picture)
{
    const QSize natural = naturalSize(picture);
    // Units per pixel at natural size; the finer axis decides what still shows.
    const double unitsPerPixel = std::min(double(picture.box.width()) / natural.width(),
                                          double(picture.box.height()) / natural.height());
    // At 15 units per pixel the tolerance is 4.5 units and the smallest ring kept has 45 square
    // units.
    const double tolerance = 0.3 * unitsPerPixel;
    const double speck = 0.2 * unitsPerPixel * unitsPerPixel;
    const QRectF box(QPointF(0, 0), QSizeF(picture.box));
    QPainterPath boxPath;
    boxPath.addRect(box);

    std::vector<FlatShape> out;
    for (const Shape &shape : picture.drawing.shapes) {
        QPainterPath path = shape.path;
        const QRectF bounds = path.boundingRect();
        if (!bounds.intersects(box))
            continue;
        if (!box.contains(bounds))
            path = path.intersected(boxPath);
        // The fill rule is read after clipping, so that it belongs to the path the rings are taken
        // from.
        FlatShape flat{{}, shape.colour, path.fillRule() == Qt::WindingFill};
        for (const QPolygonF &subpath : path.toSubpathPolygons()) {
            const QPolygonF simple = simplifyRing(subpath, tolerance);
            QPolygon ring;
            for (const QPointF &p : simple) {
                const QPoint q(std::clamp(int(std::lround(p.x())), 0, picture.box.width()),
                               std::clamp(int(std::lround(p.y())), 0, picture.box.height()));
                // Rounding can bring neighbouring points together, so repeats are dropped here and
                // across the ring's ends below. What is left may have fewer than three points and
                // then encloses nothing.
                if (ring.isEmpty() || ring.last() != q)
                    ring.append(q);
            }
            while (ring.size() > 1 && ring.first() == ring.last())
                ring.removeLast();
            if (ring.size() >= 3 && area(ring) >= speck)
                flat.rings.push_back(ring);
        }
        if (!flat.rings.empty())
            out.push_back(std::move(flat));
    }
    return withoutHidden(std::move(out), picture.box, natural);
}

} // namespace wmf
