#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// What drawing one shape of a metafile costs QPainter's raster engine, in steps of its
// rasterizer, estimated before anything is drawn so that a picture too costly to draw can be
// refused from the shape that breaks the budget.
//
// Fills are estimated at the picture's natural size: at a device pixel ratio of 2 they cost two to
// four times as much (their edges twice, their pixels four times), which the budget, about a
// quarter of a second at natural size, leaves room for: the costliest fills accepted take 0.3 s
// there. Pens are estimated as at the densest ratio a
// picture is drawn at, 2: the painter follows a pen no wider than a device pixel pixel by pixel,
// but strokes any wider one as a shape of its own, every corner and every dash outlined, and at
// a ratio above 1 every pen but the one-device-pixel kind is wider than a device pixel.
namespace MetafileCost {

// One ring as its record holds it: `count` points of (x, y) little-endian words.
struct Ring
{
    const uchar *points;
    int count;
};
using Rings = std::span<const Ring>;

// How one shape is drawn: the map from metafile units to device pixels, and its paint.
struct Shape
{
    int originX, originY;
    double toX, toY; // pixels per unit; pixel = (unit - origin) * to
    bool filled;
    bool patterned; // hatched rather than solid
    bool outlined;
    double penWidth;  // in pixels; 0 for a pen one device pixel wide at any ratio
    double dashCycle; // the length of the pen's dash pattern in pen widths; 0 for a solid pen
};

// Per shape, for the calls that draw it.
constexpr double shapeWork = 600;
// Per corner of a pen outlined at the densest ratio and per pixel of its width there: the round
// join is built of curves, flattened, and the short edges filled. Measured on rings of 50,000
// corners in a strip, where each corner of a pen 3 pixels wide took up to 1,200 steps' time.
constexpr double cornerWork = 200;

class Estimate
{
public:
    // The device pixels the picture covers.
    Estimate(int width, int height);

    // A bound on what estimate() gives, from the edges' summed lengths and the box alone.
    double bound(Rings rings, const Shape &shape) const;
    // Follows the edges scan line by scan line.
    double estimate(Rings rings, const Shape &shape);

private:
    void addEdge(double ax, double ay, double bx, double by, double grow = 0, int sides = 1);
    double finish(double fill);

    int m_width, m_height;
    std::vector<qint32> m_edges; // change from one scan line to the next of the edges crossing it
    double m_linear = 0;
    qint64 m_first, m_last = -1;
    double m_left, m_right;
};

} // namespace MetafileCost
