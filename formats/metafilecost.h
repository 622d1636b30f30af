#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// What drawing one shape of a metafile costs QPainter's raster engine, in steps of its
// rasterizer, estimated before anything is drawn so that a picture too costly to draw can be
// refused from the shape that breaks the budget. Everything here is in device pixels.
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
    double toX, toY; // device pixels per unit; device = (unit - origin) * to
    bool filled;
    bool patterned; // hatched rather than solid
    bool outlined;
    bool dashed;
    double penWidth; // in device pixels; 0 for a pen one device pixel wide at any scale
};

// Per shape, for the calls that draw it.
constexpr double shapeWork = 600;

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
