#pragma once

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

// Fills shapes of one opaque colour straight into the image a painter is drawing on, setting
// exactly the pixels that QPainter's raster engine sets when it fills the same shape with hard
// edges and no pen, for a fraction of its cost. The engine maps each point by the painter's
// transform, rounds it to 1/64 pixel and fills a pixel when its centre lies inside the outline
// by the fill rule, an edge through a centre counting on its right and below; so does this, to
// the same fixed-point steps, the image's edges cutting the outline as the engine cuts it.
class SolidFill
{
public:
    // Only for a raster painter on an ARGB32_Premultiplied image with nothing that changes what a
    // fill sets: no clip, no antialiasing, full opacity, SourceOver, and a transform that only
    // scales and moves. Otherwise nothing: the painter draws everything.
    static std::optional<SolidFill> forPainter(QPainter &painter);

    // The painter's drawPolygon takes a ring of four or five corners forming an upright
    // rectangle another way, rounding its sides differently: such a ring is left to it.
    static bool isPaintersRectangle(const QPointF *points, qsizetype count);

    // One shape: begin(), its rings (each closed back to its first point), then fill(). A ring
    // reaching too far from the image to be followed exactly here refuses the whole shape:
    // addRing() says false, fill() then sets nothing, and the caller draws the shape itself.
    void begin();
    bool addRing(const QPointF *points, qsizetype count);
    void fill(Qt::FillRule rule, QRgb opaqueColour);

    // Opaque shapes painted in order set the same pixels as the same shapes given topmost first,
    // each setting only what none before it set, which skips the pixels painted over. From
    // beginStack() to endStack(), fill() does the latter.
    void beginStack();
    void endStack();

    // Whether a shape lying between the two corners (in any order) stays within the reach, so that
    // addRing() takes every ring of it.
    bool reaches(const QPointF &corner, const QPointF &opposite) const;

    // How far from the origin, in pixels, a mapped point may lie. The engine cuts an outline
    // reaching far beyond this with a general path intersection, which is not followed here.
    static constexpr double reach = 16000;

private:
    SolidFill(QImage &image, const QTransform &transform);

    // One edge across the scan lines from `top` to `bottom`, both inclusive: its x (16.16 fixed
    // point, half a pixel to the right, so that the integer part is the first pixel whose centre
    // lies on the right of the edge) on the first line, and its change per line.
    struct Edge
    {
        qint64 x, step;
        int top, bottom;
        int winding;
        int next; // the next edge starting on the same line, or -1
    };

    void addEdge(qint32 ax, qint32 ay, qint32 bx, qint32 by);
    void keep(qint64 x, qint64 step, int top, int bottom, int winding);
    void push(qint64 x, qint64 step, int top, int bottom, int winding);
    void clearEdges();
    bool cutAt(qint64 side, qint64 &x, int &top, int &bottom, qint64 step, int winding);
    void fillSpan(int y, int from, int to);
    void setPixels(quint32 *pixel, qsizetype count) const;
    void setUncovered(quint32 *row, quint64 *covered, int from, int to) const;
    static void markCovered(quint64 *covered, int from, int to);

    uchar *m_bits;
    qsizetype m_stride;
    int m_width, m_height;
    QTransform m_transform;
    std::vector<Edge> m_edges;
    std::vector<Edge *> m_active;
    std::vector<qint32> m_cover; // winding change at each column, for crowded scan lines
    std::vector<int> m_startsAt; // the last edge added that starts on each line, or -1
    int m_firstLine, m_lastLine = -1;
    bool m_refused = false;
    bool m_stacking = false;
    int m_words = 0;                // of the coverage mask per line
    std::vector<quint64> m_covered; // pixels set since beginStack(), a bit each, on some lines
    struct Line
    {
        quint32 stack = 0; // the stack its run and bits belong to; older ones count for nothing
        int from = 0, to = 0; // a run of pixels all set
        bool bits = false; // whether its bits are kept; without them, only the run is set
    };
    std::vector<Line> m_lines;
    quint32 m_stack = 0;
    QRgb m_colour = 0;
};
