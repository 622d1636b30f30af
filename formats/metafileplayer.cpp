// The player: replays the display list the reader built.
#include "metafilepicture.h"

#include "solidfill.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The painter strokes a pen wider than a device pixel by outlining the whole line first, every
// round join and every dash of it, and only then cuts the outline to what is shown: a long ring
// takes hundreds of megabytes. Stroked a few hundred edges, or a thousand dashes, at a time, the
// outline stays small. With round caps and joins the pieces cover what the whole line covers,
// and each piece takes the dash pattern up where the one before left it.
constexpr qsizetype pieceEdges = 512;
constexpr double pieceDashes = 1024;

double dashPatternLength(const QPen &pen)
{
    double length = 0;
    for (const qreal dash : pen.dashPattern())
        length += dash;
    return length;
}

void strokeInPieces(QPainter &painter, const QPolygonF &ring, QPen pen)
{
    const qsizetype count = ring.size();
    if (count < 2)
        return;
    const double width = pen.widthF();
    const double pattern = pen.style() == Qt::SolidLine ? 0 : dashPatternLength(pen) * width;
    // Along the line, in the painter's units, as its dashes are measured.
    const double longest = pattern > 0 ? pieceDashes * pattern
                                       : std::numeric_limits<double>::infinity();
    double offset = pen.dashOffset(); // in pen widths
    QPolygonF piece;
    double length = 0;
    auto flush = [&] {
        pen.setDashOffset(offset);
        painter.setPen(pen);
        painter.drawPolyline(piece);
        offset += length / width;
        length = 0;
        const QPointF last = piece.last();
        piece.clear();
        piece.append(last);
    };
    piece.append(ring[0]);
    for (qsizetype i = 0; i < count; ++i) {
        QPointF from = ring[i];
        const QPointF to = ring[i + 1 == count ? 0 : i + 1];
        double edge = QLineF(from, to).length();
        while (length + edge > longest) {
            const double step = longest - length;
            from += (to - from) * (step / edge);
            edge -= step;
            piece.append(from);
            length = longest;
            flush();
        }
        piece.append(to);
        length += edge;
        if (piece.size() > pieceEdges)
            flush();
    }
    if (piece.size() >= 2)
        flush();
}

} // namespace

bool MetafilePicture::strokedInPieces(const Shape &shape, const Style &style, double scale) const
{
    if (style.pen.style() == Qt::NoPen || style.pen.widthF() * scale <= 1)
        return false; // one device pixel wide: the painter follows it pixel by pixel
    const quint32 begin = shape.firstRing == 0 ? 0 : m_ringEnds[shape.firstRing - 1];
    const quint32 end = m_ringEnds[shape.endRing - 1];
    if (end - begin > quint32(pieceEdges))
        return true;
    if (style.pen.style() == Qt::SolidLine)
        return false;
    // Dashes: the outline grows with the line's length.
    const double spanX = m_size.width(), spanY = m_size.height();
    double length = 0;
    for (quint32 r = shape.firstRing; r < shape.endRing; ++r) {
        const quint32 from = r == 0 ? 0 : m_ringEnds[r - 1], to = m_ringEnds[r];
        for (quint32 i = from; i < to; ++i) {
            const quint32 j = i + 1 == to ? from : i + 1;
            length += std::hypot(double(m_coordinates[2 * size_t(j)] - m_coordinates[2 * size_t(i)])
                                     * spanX / style.extentX,
                                 double(m_coordinates[2 * size_t(j) + 1] - m_coordinates[2 * size_t(i) + 1])
                                     * spanY / style.extentY);
        }
    }
    return length > pieceDashes * dashPatternLength(style.pen) * style.pen.widthF();
}

void MetafilePicture::draw(QPainter &painter, const QPoint &topLeft) const
{
    if (m_shapes.empty() || m_size.isEmpty())
        return;
    painter.save();
    // Played back as the classic desktop played metafiles: hard edges, which also keeps the
    // pages with many shapes quick to paint.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(topLeft);
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double spanX = m_size.width();
    const double spanY = m_size.height();
    auto map = [spanX, spanY](const Style &style, const qint16 *point) {
        return QPointF(double(point[0] - style.originX) * spanX / style.extentX,
                       double(point[1] - style.originY) * spanY / style.extentY);
    };
    QPolygonF ring;
    auto mapRing = [&](const Style &style, quint32 index) {
        const quint32 begin = index == 0 ? 0 : m_ringEnds[index - 1];
        const quint32 end = m_ringEnds[index];
        ring.resize(qsizetype(end - begin));
        QPointF *out = ring.data();
        for (quint32 i = begin; i < end; ++i)
            *out++ = map(style, &m_coordinates[2 * size_t(i)]);
    };
    auto paint = [&](const Shape &shape) {
        const Style &style = m_styles[shape.style];
        const bool inPieces = strokedInPieces(shape, style, scale);
        painter.setPen(inPieces ? QPen(Qt::NoPen) : style.pen);
        painter.setBrush(style.brush);
        if (!inPieces || style.brush.style() != Qt::NoBrush) {
            if (shape.endRing - shape.firstRing == 1) {
                mapRing(style, shape.firstRing);
                painter.drawPolygon(ring, style.rule);
            } else {
                // Built for the moment only: a path keeps a converted copy of itself once drawn.
                QPainterPath path;
                path.setFillRule(style.rule);
                for (quint32 r = shape.firstRing; r < shape.endRing; ++r) {
                    mapRing(style, r);
                    path.addPolygon(ring);
                    path.closeSubpath();
                }
                painter.drawPath(path);
            }
        }
        if (inPieces) {
            painter.setPen(style.pen);
            painter.setBrush(Qt::NoBrush);
            for (quint32 r = shape.firstRing; r < shape.endRing; ++r) {
                mapRing(style, r);
                strokeInPieces(painter, ring, style.pen);
            }
        }
    };

    // Into an image (the picture box's cache), the solid shapes without a pen, nearly all there
    // are, are filled directly with the painter's very pixels in a fraction of its time.
    std::optional<SolidFill> direct = SolidFill::forPainter(painter);
    if (!direct) {
        for (const Shape &shape : m_shapes)
            paint(shape);
        painter.restore();
        return;
    }
    double boxes = 0; // the area of all the shapes' boxes
    auto fillsDirectly = [&](const Shape &shape) {
        const Style &style = m_styles[shape.style];
        if (style.pen.style() != Qt::NoPen || style.brush.style() != Qt::SolidPattern
            || style.brush.color().alpha() != 255)
            return false;
        const quint32 begin = shape.firstRing == 0 ? 0 : m_ringEnds[shape.firstRing - 1];
        const quint32 end = m_ringEnds[shape.endRing - 1];
        if (shape.endRing - shape.firstRing == 1 && end - begin <= 5) {
            mapRing(style, shape.firstRing);
            if (SolidFill::isPaintersRectangle(ring.constData(), ring.size()))
                return false;
        }
        qint16 left = m_coordinates[2 * size_t(begin)], right = left;
        qint16 top = m_coordinates[2 * size_t(begin) + 1], bottom = top;
        for (quint32 i = begin + 1; i < end; ++i) {
            left = std::min(left, m_coordinates[2 * size_t(i)]);
            right = std::max(right, m_coordinates[2 * size_t(i)]);
            top = std::min(top, m_coordinates[2 * size_t(i) + 1]);
            bottom = std::max(bottom, m_coordinates[2 * size_t(i) + 1]);
        }
        const qint16 corners[] = {left, top, right, bottom};
        const QPointF from = map(style, corners), to = map(style, corners + 2);
        boxes += std::abs((to.x() - from.x()) * (to.y() - from.y()));
        return direct->reaches(from, to);
    };
    std::vector<bool> directly(m_shapes.size());
    for (size_t i = 0; i < m_shapes.size(); ++i)
        directly[i] = fillsDirectly(m_shapes[i]);
    // Where the shapes paint over each other many times, each run of directly filled shapes is
    // filled topmost first, so that no pixel is set twice; the painter draws the shapes between
    // the runs in their places.
    const bool stacked = boxes > 8 * spanX * spanY;
    for (size_t i = 0; i < m_shapes.size();) {
        if (!directly[i]) {
            paint(m_shapes[i++]);
            continue;
        }
        size_t end = i;
        while (end < m_shapes.size() && directly[end])
            ++end;
        if (stacked)
            direct->beginStack();
        for (size_t n = i; n < end; ++n) {
            const Shape &shape = m_shapes[stacked ? end - 1 - (n - i) : n];
            const Style &style = m_styles[shape.style];
            direct->begin();
            for (quint32 r = shape.firstRing; r < shape.endRing; ++r) {
                mapRing(style, r);
                direct->addRing(ring.constData(), ring.size());
            }
            direct->fill(style.rule, style.brush.color().rgba());
        }
        if (stacked)
            direct->endStack();
        i = end;
    }
    painter.restore();
}
