#include "metafilecost.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace MetafileCost {

namespace {

// Per pixel of a shape's box, in rasterizer steps: solid fills are cheap, hatching is not.
constexpr double solidFillWork = 0.125;
constexpr double patternFillWork = 3;

// std::floor is a library call on the oldest x86-64; the coordinates stay far inside 64 bits.
qint64 floorOf(double v)
{
    const qint64 truncated = qint64(v);
    return truncated - (v < double(truncated));
}

int x(const Ring &ring, int i)
{
    return qFromLittleEndian<qint16>(ring.points + 4 * i);
}

int y(const Ring &ring, int i)
{
    return qFromLittleEndian<qint16>(ring.points + 4 * i + 2);
}

bool thinPen(const Shape &shape)
{
    return shape.outlined && shape.penWidth == 0;
}

// What outlining a wide pen costs beyond filling the outline: each corner takes a round join,
// each dash two round caps, all in proportion to the pen's width at the densest ratio. Dashes
// come every `dashCycle` widths along the line, so their cost follows the line's length alone.
double outliningWork(const Shape &shape, double corners, double length)
{
    const double perCorner = cornerWork * 2 * shape.penWidth;
    double work = corners * perCorner;
    if (shape.dashCycle > 0)
        work += 2 * cornerWork * 2 * length / shape.dashCycle;
    return work;
}

} // namespace

// QPainter's rasterizer keeps the cells of each scan line in a list sorted by x, and each edge
// that enters a line walks that list to its place: a line that n edges cross costs about n times
// its cells, so a long zig-zag takes minutes while clip art costs a few steps per edge. Then each
// cell an edge passes costs a few steps, and so does each pixel filled and each scan line.
Estimate::Estimate(int width, int height)
    : m_width(width), m_height(height), m_edges(static_cast<size_t>(height) + 2, 0),
      m_first(height), m_left(std::numeric_limits<double>::infinity()), m_right(-m_left)
{
}

// Each edge passes at most its length across plus the lines it crosses, and each line walks past
// at most every edge of the shape or the picture's width.
double Estimate::bound(Rings rings, const Shape &shape) const
{
    qint64 alongX = 0, alongY = 0, edges = 0;
    int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
    int minY = minX, maxY = maxX;
    for (const Ring &ring : rings) {
        int lastX = x(ring, ring.count - 1), lastY = y(ring, ring.count - 1);
        for (int i = 0; i < ring.count; ++i) {
            const int px = x(ring, i), py = y(ring, i);
            alongX += std::abs(px - lastX);
            alongY += std::abs(py - lastY);
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
            lastX = px;
            lastY = py;
        }
        edges += ring.count;
    }
    const double spanX = m_width, spanY = m_height;
    const double across = double(alongX) * std::abs(shape.toX);
    const double down = double(alongY) * std::abs(shape.toY);
    const double boxWidth = double(maxX - minX) * std::abs(shape.toX);
    const double boxHeight = double(maxY - minY) * std::abs(shape.toY);
    const double n = double(edges);
    auto filled = [&](double grow, int sides, double fill) {
        const double rows = down + n * (2 * grow + 2);
        const double cells = across + 2 * grow * n + rows;
        const double walk = std::min(sides * n, spanX + 1);
        const double width = std::min(spanX, boxWidth + 2 * grow) + 1;
        const double lines = std::min(spanY, boxHeight + 2 * grow + 2);
        return 4 * n + 3 * sides * cells + sides * rows * (6 + walk) / 2
            + lines * (1 + fill * width);
    };
    double work = 0;
    if (shape.filled)
        work += filled(0, 1, shape.patterned ? patternFillWork : solidFillWork);
    if (thinPen(shape))
        work += 4 * n + across + down;
    else if (shape.outlined)
        work += filled(shape.penWidth / 2, 2, solidFillWork * shape.penWidth)
            + outliningWork(shape, n, across + down);
    return work;
}

double Estimate::estimate(Rings rings, const Shape &shape)
{
    const bool thin = thinPen(shape);
    const double limit = double(m_width) + m_height;
    auto mapX = [&](int units) { return double(units - shape.originX) * shape.toX; };
    auto mapY = [&](int units) { return double(units - shape.originY) * shape.toY; };
    double work = 0;
    if (shape.filled || thin) {
        for (const Ring &ring : rings) {
            for (int i = 0; i < ring.count; ++i) {
                const int j = i + 1 == ring.count ? 0 : i + 1;
                const double ax = mapX(x(ring, i)), ay = mapY(y(ring, i));
                const double bx = mapX(x(ring, j)), by = mapY(y(ring, j));
                if (shape.filled)
                    addEdge(ax, ay, bx, by);
                if (thin)
                    work += 4 + std::min(std::max(std::abs(bx - ax), std::abs(by - ay)), limit);
            }
        }
        if (shape.filled)
            work += finish(shape.patterned ? patternFillWork : solidFillWork);
    }
    if (shape.outlined && !thin) {
        double corners = 0, length = 0;
        for (const Ring &ring : rings) {
            for (int i = 0; i < ring.count; ++i) {
                const int j = i + 1 == ring.count ? 0 : i + 1;
                const double ax = mapX(x(ring, i)), ay = mapY(y(ring, i));
                const double bx = mapX(x(ring, j)), by = mapY(y(ring, j));
                addEdge(ax, ay, bx, by, shape.penWidth / 2, 2);
                length += std::abs(bx - ax) + std::abs(by - ay);
            }
            corners += ring.count;
        }
        work += finish(solidFillWork * shape.penWidth) + outliningWork(shape, corners, length);
    }
    return work;
}

// An edge from a to b; `grow` widens it on every side (half a pen's width), and `sides` counts
// the outlines it stands for (a stroke has one on each side).
void Estimate::addEdge(double ax, double ay, double bx, double by, double grow, int sides)
{
    m_linear += 4;
    // Every point starts one edge of its closed ring, so its x alone gives the box.
    m_left = std::min(m_left, ax - grow);
    m_right = std::max(m_right, ax + grow);
    // A point: the rasterizer stays in the cell it is in.
    if (ax == bx && ay == by && grow == 0)
        return;
    double top = ay, bottom = by;
    if (top > bottom)
        std::swap(top, bottom);
    top -= grow;
    bottom += grow;
    if (!(bottom >= 0 && top < m_height)) // also false for NaN
        return;
    const qint64 topRow = floorOf(top), bottomRow = floorOf(bottom);
    const qint64 first = std::max<qint64>(0, topRow);
    const qint64 last = std::min<qint64>(m_height - 1, bottomRow);
    const double across = std::abs(bx - ax) + 2 * grow;
    const double rows = double(bottomRow - topRow + 1), shown = double(last - first + 1);
    // The cells it passes in each line it crosses, at most the picture's width; only an edge that
    // leaves the picture needs the division.
    const double widest = double(m_width) + 1;
    const double cells = rows == shown ? std::min(across + rows, widest * rows)
                                       : std::min(across / rows + 1, widest) * shown;
    m_edges[size_t(first)] += sides;
    m_edges[size_t(last) + 1] -= sides;
    m_linear += 3 * sides * cells;
    m_first = std::min(m_first, first);
    m_last = std::max(m_last, last);
}

// The steps of rasterizing the edges added since the last call, with `fill` steps per pixel of
// their box; starts afresh.
double Estimate::finish(double fill)
{
    double work = m_linear;
    if (m_first <= m_last) {
        const double width = std::clamp(m_right, 0.0, double(m_width))
            - std::clamp(m_left, 0.0, double(m_width)) + 1;
        const qint64 cells = qint64(width);
        // Twice the walking: each edge entering a line passes half its cells on average.
        double walking = 0;
        qint64 edges = 0;
        for (qint64 row = m_first; row <= m_last; ++row) {
            edges += m_edges[size_t(row)];
            m_edges[size_t(row)] = 0;
            walking += double(edges * (6 + std::min(edges, cells)));
        }
        m_edges[size_t(m_last) + 1] = 0;
        work += walking / 2 + double(m_last - m_first + 1) * (1 + fill * width);
    }
    m_linear = 0;
    m_first = m_height;
    m_last = -1;
    m_left = std::numeric_limits<double>::infinity();
    m_right = -m_left;
    return work;
}

} // namespace MetafileCost
