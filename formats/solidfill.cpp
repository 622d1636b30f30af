#include "solidfill.h"

#include <QPaintEngine>
#include <QtAlgorithms>
#include <QPainter>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Scan lines crossed by more edges than this are resolved by a winding count per column rather
// than by sorting the crossings; both set the same pixels.
constexpr qsizetype crowded = 24;

constexpr qint64 one = 1 << 16; // a pixel in 16.16 fixed point

} // namespace

std::optional<SolidFill> SolidFill::forPainter(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device
        || device->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied || image->isNull())
        return std::nullopt;
    if (painter.hasClipping() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    const QTransform &transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale)
        return std::nullopt;
    return SolidFill(*image, transform);
}

SolidFill::SolidFill(QImage &image, const QTransform &transform)
    // The painter made the image its own when it began, so this finds the pixels it draws on.
    : m_bits(image.bits()),
      m_stride(image.bytesPerLine()),
      m_width(image.width()),
      m_height(image.height()),
      m_transform(transform),
      m_cover(static_cast<size_t>(image.width()) + 1, 0),
      m_startsAt(static_cast<size_t>(image.height()), -1),
      m_firstLine(image.height())
{
    m_edges.reserve(2048);
}

bool SolidFill::isPaintersRectangle(const QPointF *p, qsizetype count)
{
    if (count == 5 && p[4] != p[0]) // (fuzzy, which only widens what is left to the painter)
        return false;
    if (count != 4 && count != 5)
        return false;
    // Either turning order, either first side: refusing one the painter would rasterize
    // like any other shape costs only time.
    const bool acrossFirst = p[0].y() == p[1].y() && p[1].x() == p[2].x()
        && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool downFirst = p[0].x() == p[1].x() && p[1].y() == p[2].y()
        && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    return acrossFirst || downFirst;
}

bool SolidFill::reaches(const QPointF &corner, const QPointF &opposite) const
{
    auto within = [this](const QPointF &point) {
        const QPointF mapped = m_transform.map(point);
        return std::abs(mapped.x()) <= reach && std::abs(mapped.y()) <= reach; // false for NaN
    };
    return within(corner) && within(opposite);
}

void SolidFill::begin()
{
    clearEdges();
    m_refused = false;
}

bool SolidFill::addRing(const QPointF *points, qsizetype count)
{
    if (m_refused)
        return false;
    if (count < 1)
        return true;
    const bool moved = !m_transform.isIdentity();
    auto fixed = [this, moved](const QPointF &point, qint32 &x, qint32 &y) {
        const QPointF mapped = moved ? m_transform.map(point) : point;
        if (!(std::abs(mapped.x()) <= reach && std::abs(mapped.y()) <= reach))
            return false; // also for NaN
        // The engine's rounding to 1/64 pixel, to the same double steps.
        x = qRound(mapped.x() * 64);
        y = qRound(mapped.y() * 64);
        return true;
    };
    qint32 firstX, firstY;
    if (!fixed(points[0], firstX, firstY)) {
        m_refused = true;
        return false;
    }
    qint32 lastX = firstX, lastY = firstY;
    for (qsizetype i = 1; i < count; ++i) {
        qint32 x, y;
        if (!fixed(points[i], x, y)) {
            m_refused = true;
            return false;
        }
        addEdge(lastX, lastY, x, y);
        lastX = x;
        lastY = y;
    }
    // Closing a ring already closed adds an edge of no length, which crosses no scan line.
    addEdge(lastX, lastY, firstX, firstY);
    return true;
}

// Points in 26.6 fixed point. The edge covers the scan lines whose pixel centres lie at or below
// its upper end and above its lower end; its x is followed in 16.16 steps from there.
Q_ALWAYS_INLINE void SolidFill::addEdge(qint32 ax, qint32 ay, qint32 bx, qint32 by)
{
    int winding = 1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
    }
    int top = std::max(0, (ay + 32) >> 6);
    int bottom = std::min(m_height - 1, (by - 32) >> 6);
    if (top > bottom)
        return;
    const qint64 right = qint64(m_width) * one;
    qint64 x = one / 2 + qint64(ax) * 1024;
    if (ax == bx) {
        push(std::clamp<qint64>(x, 0, right), 0, top, bottom, winding);
        return;
    }
    const double slope = double(bx - ax) / double(by - ay);
    const qint64 step = qint64(slope * 65536.);
    // From the upper end to the centre of the first line, truncated down as the engine does.
    x += (step * (qint64(top) * one + one / 2 - qint64(ay) * 1024)) >> 16;
    const qint64 last = x + step * (bottom - top);
    if (x > 0 && x < right && last > 0 && last < right) { // nothing to cut
        push(x, step, top, bottom, winding);
        return;
    }
    if (cutAt(0, x, top, bottom, step, winding) || cutAt(right, x, top, bottom, step, winding))
        return;
    keep(x, step, top, bottom, winding);
}

// An edge known to lie on the image's scan lines.
Q_ALWAYS_INLINE void SolidFill::push(qint64 x, qint64 step, int top, int bottom, int winding)
{
    m_edges.push_back({x, step, top, bottom, winding, m_startsAt[size_t(top)]});
    m_startsAt[size_t(top)] = int(m_edges.size() - 1);
    m_firstLine = std::min(m_firstLine, top);
    m_lastLine = std::max(m_lastLine, bottom);
}

Q_ALWAYS_INLINE void SolidFill::keep(qint64 x, qint64 step, int top, int bottom, int winding)
{
    // Every kept edge stays on the image's scan lines, whatever the arithmetic above did.
    if (top <= bottom && top >= 0 && bottom < m_height)
        push(x, step, top, bottom, winding);
}

// Cuts the part of an edge beyond the image's left or right side (`side`, in 16.16) down to a
// vertical edge along that side, which keeps the winding of what lies inside. True when nothing
// of the edge is left to add.
bool SolidFill::cutAt(qint64 side, qint64 &x, int &top, int &bottom, qint64 step, int winding)
{
    const bool rightSide = side != 0;
    auto along = [&](int from, int to) { keep(side, 0, from, to, winding); };
    if (x == side) {
        if ((step > 0) != rightSide)
            return false;
        along(top, bottom);
        return true;
    }
    const qint64 last = x + step * (bottom - top);
    if (last == side) {
        if ((step < 0) != rightSide)
            return false;
        along(top, bottom);
        return true;
    }
    const bool startsLeft = x < side;
    if ((last < side) != startsLeft) {
        // The lines from the first one to where the edge meets the side, in the engine's steps.
        const qint64 lines = qint64(double(side - x) / (double(step) * (1. / 65536.)));
        if (startsLeft != rightSide) {
            // The upper part lies outside.
            const int height = int((lines + 1) >> 16);
            const int middle = top + height;
            along(top, middle);
            if (middle == bottom)
                return true;
            x += step * (height + 1);
            top = middle + 1;
        } else {
            const int middle = top + int(lines >> 16);
            if (middle != bottom) {
                along(middle + 1, bottom);
                bottom = middle;
            }
        }
        return false;
    }
    if (startsLeft != rightSide) {
        along(top, bottom);
        return true;
    }
    return false;
}

Q_ALWAYS_INLINE void SolidFill::setPixels(quint32 *pixel, qsizetype count) const
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(m_colour));
    for (; count >= 16; count -= 16, pixel += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel), four);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel + 4), four);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel + 8), four);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel + 12), four);
    }
    for (; count >= 4; count -= 4, pixel += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel), four);
#endif
    for (; count > 0; --count)
        *pixel++ = m_colour;
}

void SolidFill::fillSpan(int y, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, m_width);
    if (from >= to)
        return;
    quint32 *row = reinterpret_cast<quint32 *>(m_bits + qsizetype(y) * m_stride);
    if (!m_stacking) {
        setPixels(row + from, to - from);
        return;
    }
    // Only the pixels no shape above has set yet. Each line keeps one run known to be wholly
    // set, which the shapes of a picture mostly widen; only once a span lands apart from it does
    // the line keep a bit for every pixel as well.
    Line &line = m_lines[size_t(y)];
    if (line.stack != m_stack) {
        line = {m_stack, from, to, false};
        setPixels(row + from, to - from);
        return;
    }
    if (from >= line.from && to <= line.to)
        return;
    const bool touching = to >= line.from && from <= line.to;
    quint64 *covered = m_covered.data() + qsizetype(y) * m_words;
    if (!line.bits) {
        if (touching) {
            // All that is set is the run: what lies beside it is new.
            if (from < line.from)
                setPixels(row + from, line.from - from);
            if (to > line.to)
                setPixels(row + line.to, to - line.to);
            line.from = std::min(line.from, from);
            line.to = std::max(line.to, to);
            return;
        }
        std::fill(covered, covered + m_words, 0);
        markCovered(covered, line.from, line.to);
        line.bits = true;
    }
    if (touching) {
        // Only the parts beside the run are new, and the run grows by them.
        setUncovered(row, covered, from, line.from);
        setUncovered(row, covered, line.to, to);
        line.from = std::min(line.from, from);
        line.to = std::max(line.to, to);
        return;
    }
    setUncovered(row, covered, from, to);
    if (to - from > line.to - line.from) {
        line.from = from;
        line.to = to;
    }
}

void SolidFill::markCovered(quint64 *covered, int from, int to)
{
    if (from >= to)
        return;
    const int firstWord = from >> 6, lastWord = (to - 1) >> 6;
    const quint64 head = ~quint64(0) << (from & 63);
    const quint64 tail = ~quint64(0) >> (63 - ((to - 1) & 63));
    if (firstWord == lastWord) {
        covered[firstWord] |= head & tail;
        return;
    }
    covered[firstWord] |= head;
    for (int word = firstWord + 1; word < lastWord; ++word)
        covered[word] = ~quint64(0);
    covered[lastWord] |= tail;
}

void SolidFill::setUncovered(quint32 *row, quint64 *covered, int from, int to) const
{
    if (from >= to)
        return;
    auto setBits = [&](int word, quint64 wanted) {
        quint64 open = wanted & ~covered[word];
        covered[word] |= wanted;
        while (open) {
            const int start = qCountTrailingZeroBits(open);
            const quint64 rest = ~(open >> start);
            const int length = rest ? int(qCountTrailingZeroBits(rest)) : 64 - start;
            setPixels(row + qsizetype(word) * 64 + start, length);
            if (start + length >= 64)
                break;
            open &= ~quint64(0) << (start + length);
        }
    };
    const int firstWord = from >> 6, lastWord = (to - 1) >> 6;
    const quint64 head = ~quint64(0) << (from & 63);
    const quint64 tail = ~quint64(0) >> (63 - ((to - 1) & 63));
    if (firstWord == lastWord) {
        setBits(firstWord, head & tail);
        return;
    }
    setBits(firstWord, head);
    for (int word = firstWord + 1; word < lastWord; ++word) {
        if (covered[word] == 0) {
            setPixels(row + qsizetype(word) * 64, 64);
            covered[word] = ~quint64(0);
        } else {
            setBits(word, ~quint64(0));
        }
    }
    setBits(lastWord, tail);
}

void SolidFill::beginStack()
{
    if (m_covered.empty()) {
        m_words = (m_width + 63) / 64;
        m_covered.assign(size_t(m_height) * size_t(m_words), 0);
        m_lines.assign(size_t(m_height), Line{});
    }
    ++m_stack;
    m_stacking = true;
}

void SolidFill::endStack()
{
    m_stacking = false;
}

void SolidFill::clearEdges()
{
    for (const Edge &edge : m_edges)
        m_startsAt[size_t(edge.top)] = -1;
    m_edges.clear();
    m_firstLine = m_height;
    m_lastLine = -1;
}

void SolidFill::fill(Qt::FillRule rule, QRgb opaqueColour)
{
    if (m_refused || m_edges.empty()) {
        clearEdges();
        return;
    }
    m_colour = opaqueColour | 0xff000000u;
    const int mask = rule == Qt::WindingFill ? ~0 : 1;
    m_active.clear();
    for (int y = m_firstLine; y <= m_lastLine; ++y) {
        for (int i = m_startsAt[size_t(y)]; i >= 0; i = m_edges[size_t(i)].next)
            m_active.push_back(&m_edges[size_t(i)]);
        m_startsAt[size_t(y)] = -1;
        const qsizetype count = qsizetype(m_active.size());
        if (count == 0)
            continue;
        if (count == 2) {
            // The usual case: whatever the rule, the pixels between the two crossings, on every
            // line down to where either edge ends or another one starts.
            Edge *first = m_active[0], *second = m_active[1];
            const int last = std::min(first->bottom, second->bottom);
            for (;;) {
                const int a = int(first->x >> 16), b = int(second->x >> 16);
                const int from = std::max(std::min(a, b), 0);
                const int to = std::min(std::max(a, b), m_width);
                if (!m_stacking) {
                    if (from < to)
                        setPixels(reinterpret_cast<quint32 *>(m_bits + qsizetype(y) * m_stride)
                                      + from,
                                  to - from);
                } else if (const Line &line = m_lines[size_t(y)];
                           line.stack != m_stack || from < line.from || to > line.to) {
                    fillSpan(y, from, to);
                }
                if (y == last || m_startsAt[size_t(y) + 1] >= 0)
                    break;
                first->x += first->step;
                second->x += second->step;
                ++y;
            }
        } else if (count <= crowded) {
            // Nearly in order from the line before: an insertion sort by x is cheapest.
            for (qsizetype i = 1; i < count; ++i) {
                Edge *edge = m_active[size_t(i)];
                qsizetype j = i - 1;
                for (; j >= 0 && edge->x < m_active[size_t(j)]->x; --j)
                    m_active[size_t(j + 1)] = m_active[size_t(j)];
                m_active[size_t(j + 1)] = edge;
            }
            int from = 0;
            int winding = 0;
            for (const Edge *edge : m_active) {
                const int column = int(edge->x >> 16);
                if (winding & mask)
                    fillSpan(y, from, column);
                from = column;
                winding += edge->winding;
            }
        } else {
            int first = m_width, last = 0;
            for (const Edge *edge : m_active) {
                const int column = int(std::clamp<qint64>(edge->x >> 16, 0, m_width));
                m_cover[size_t(column)] += edge->winding;
                first = std::min(first, column);
                last = std::max(last, column);
            }
            int winding = 0;
            int from = first;
            for (int column = first; column <= last; ++column) {
                const int before = winding;
                winding += m_cover[size_t(column)];
                m_cover[size_t(column)] = 0;
                if (bool(before & mask) != bool(winding & mask)) {
                    if (before & mask)
                        fillSpan(y, from, column);
                    else
                        from = column;
                }
            }
        }
        // Edges ending on this line leave; the others step on to the next.
        size_t kept = 0;
        for (Edge *edge : m_active) {
            if (edge->bottom == y)
                continue;
            edge->x += edge->step;
            m_active[kept++] = edge;
        }
        m_active.resize(kept);
    }
    m_edges.clear();
    m_firstLine = m_height;
    m_lastLine = -1;
}
