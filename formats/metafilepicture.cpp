#include "metafilepicture.h"

#include "metafileformat.h"
#include "solidfill.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <span>
#include <tuple>

namespace {

using namespace MetafileFormat;

constexpr qsizetype placeableBytes = placeableHeaderBytes;
constexpr qsizetype metaHeaderBytes = metaHeaderWords * 2;

qint64 roundedDivision(qint64 n, qint64 d)
{
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

const char *describe(MetafilePicture::Damage damage)
{
    using D = MetafilePicture::Damage;
    switch (damage) {
    case D::None: return "none";
    case D::ShortRecord: return "record shorter than its own header";
    case D::PastEnd: return "record runs past the end of the file";
    case D::NoEndRecord: return "no end-of-file record";
    case D::ShortParameters: return "parameters larger than their record";
    case D::BadObjectIndex: return "object index outside the table";
    case D::EmptyObjectSlot: return "object index names an empty slot";
    case D::ObjectTableFull: return "object table full";
    case D::ZeroWindowExtent: return "zero window extent";
    case D::TooManyRecords: return "too many records";
    case D::TooManyPoints: return "too many points";
    case D::TooMuchDrawing: return "too much to draw";
    }
    return "unknown";
}

struct LogBrush
{
    Qt::BrushStyle style = Qt::SolidPattern;
    QColor color = Qt::white;
};

struct LogPen
{
    Qt::PenStyle style = Qt::SolidLine;
    int width = 0; // logical units; 0 is one device pixel
    QColor color = Qt::black;
};

struct Object
{
    enum class Kind { Brush, Pen, Other } kind = Kind::Other;
    LogBrush brush;
    LogPen pen;
};

Qt::BrushStyle hatchStyle(quint16 hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

Qt::PenStyle penStyle(quint16 style)
{
    switch (style & 0x0F) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Estimates the work of QPainter's rasterizer for one shape at natural size, hard edges. It
// keeps the cells of each scan line in a list sorted by x, and each edge that enters a line
// walks that list to its place: a line that n edges cross costs about n times its cells, so a
// long zig-zag takes minutes while clip art costs a few steps per edge. Then each cell an edge
// passes costs a few steps, and so does each pixel filled and each scan line of the shape.
class WorkEstimate
{
public:
    WorkEstimate(int width, int height)
        : m_width(width), m_height(height), m_edges(static_cast<size_t>(height) + 2, 0)
    {
    }

    // An edge from a to b; `grow` widens it on every side (half a pen's width), and `sides`
    // counts the outlines it stands for (a stroke has one on each side).
    void addEdge(QPointF a, QPointF b, double grow = 0, int sides = 1)
    {
        m_linear += 4;
        // Every point starts one edge of its closed ring, so its x alone gives the box.
        m_left = std::min(m_left, a.x() - grow);
        m_right = std::max(m_right, a.x() + grow);
        // A point: the rasterizer stays in the cell it is in. (QPointF's == is fuzzy, and slow.)
        if (a.x() == b.x() && a.y() == b.y() && grow == 0)
            return;
        double top = a.y(), bottom = b.y();
        if (top > bottom)
            std::swap(top, bottom);
        top -= grow;
        bottom += grow;
        if (!(bottom >= 0 && top < m_height)) // also false for NaN
            return;
        const qint64 topRow = floorOf(top), bottomRow = floorOf(bottom);
        const qint64 first = std::max<qint64>(0, topRow);
        const qint64 last = std::min<qint64>(m_height - 1, bottomRow);
        const double across = std::abs(b.x() - a.x()) + 2 * grow;
        const double rows = double(bottomRow - topRow + 1), shown = double(last - first + 1);
        // The cells it passes in each line it crosses, at most the picture's width; only an edge
        // that leaves the picture needs the division.
        const double cells = rows == shown ? std::min(across + rows, m_widest * rows)
                                           : std::min(across / rows + 1, m_widest) * shown;
        m_edges[size_t(first)] += sides;
        m_edges[size_t(last) + 1] -= sides;
        m_linear += 3 * sides * cells;
        m_first = std::min(m_first, first);
        m_last = std::max(m_last, last);
    }

    // The steps of rasterizing the edges added since the last call, with `fill` steps per pixel
    // of their box (solid fills are cheap, hatching is not); starts afresh.
    double finish(double fill)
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

private:
    // std::floor is a library call on the oldest x86-64; the coordinates stay far inside 64 bits.
    static qint64 floorOf(double v)
    {
        const qint64 truncated = qint64(v);
        return truncated - (v < double(truncated));
    }

    int m_width, m_height;
    std::vector<qint32> m_edges; // change from one scan line to the next of the edges crossing it
    double m_linear = 0;
    double m_widest = double(m_width) + 1; // cells one edge can pass in a line
    qint64 m_first = m_height, m_last = -1;
    double m_left = std::numeric_limits<double>::infinity(), m_right = -m_left;
};

// Per pixel of a shape's box, in rasterizer steps; per shape, for the calls that draw it.
constexpr double solidFillWork = 0.125;
constexpr double patternFillWork = 3;
constexpr double shapeWork = 600;

} // namespace

qint64 MetafilePicture::toPixels(int units, int unitsPerInch, int logicalDpiY)
{
    const qint64 hundredthsOfMm = roundedDivision(qint64(units) * 2540, unitsPerInch);
    return roundedDivision(hundredthsOfMm * logicalDpiY, 2540);
}

std::unique_ptr<MetafilePicture> MetafilePicture::fromData(const QByteArray &data,
                                                           int logicalDpiY, const QString &name)
{
    const QByteArray label = (name.isEmpty() ? QStringLiteral("metafile") : name).toLocal8Bit();
    auto reject = [&label](const char *why) {
        qWarning("%s: %s; the picture is not drawn", label.constData(), why);
        return nullptr;
    };
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    auto u16 = [bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes + at); };
    auto s16 = [bytes](qsizetype at) { return qFromLittleEndian<qint16>(bytes + at); };

    if (data.size() < placeableBytes)
        return reject("truncated placeable header");
    if (qFromLittleEndian<quint32>(bytes) != placeableMagic)
        return reject("not a placeable metafile");
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(2 * i);
    if (checksum != u16(20))
        return reject("wrong placeable header checksum");
    const int left = s16(6), top = s16(8), right = s16(10), bottom = s16(12);
    const int unitsPerInch = u16(14);
    if (unitsPerInch == 0)
        return reject("zero units per inch");
    if (right <= left || bottom <= top)
        return reject("empty bounding box");
    if (data.size() < placeableBytes + metaHeaderBytes)
        return reject("truncated metafile header");
    const quint16 type = u16(placeableBytes);
    const qsizetype headerBytes = qsizetype(u16(placeableBytes + 2)) * 2;
    if ((type != 1 && type != 2) || headerBytes < metaHeaderBytes
        || placeableBytes + headerBytes > data.size())
        return reject("unusable metafile header");
    const int objectCount = u16(placeableBytes + 10);

    if (logicalDpiY <= 0)
        logicalDpiY = 96;
    // Both steps stay in 64 bits; only a size known to fit is narrowed.
    const qint64 width = toPixels(right - left, unitsPerInch, logicalDpiY);
    const qint64 height = toPixels(bottom - top, unitsPerInch, logicalDpiY);
    if (width < 1 || height < 1)
        return reject("natural size rounds to nothing");
    if (width > maxSide || height > maxSide)
        return reject("natural size too large");
    std::unique_ptr<MetafilePicture> picture(new MetafilePicture);
    picture->m_size = QSize(int(width), int(height));
    // Clip art stays far inside the budget, and a cheap bound on each shape's work shows it;
    // only a file whose bound breaks the budget is estimated line by line.
    if (!picture->parse(data, placeableBytes + headerBytes, objectCount, left, top, right - left,
                        bottom - top, true)) {
        const QSize size = picture->m_size;
        picture.reset(new MetafilePicture);
        picture->m_size = size;
        picture->parse(data, placeableBytes + headerBytes, objectCount, left, top, right - left,
                       bottom - top, false);
    }
    if (picture->m_damage != Damage::None)
        qWarning("%s: %s; the rest of the picture is not drawn", label.constData(),
                 describe(picture->m_damage));
    return picture;
}

bool MetafilePicture::parse(const QByteArray &data, qsizetype start, int objectCount, int left,
                            int top, int width, int height, bool bounded)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();

    int originX = left, originY = top, extentX = width, extentY = height;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    LogBrush brush;
    LogPen pen;
    std::vector<std::optional<Object>> objects(static_cast<size_t>(objectCount));
    // A new object takes the lowest free slot. Every freed slot lies below the never-used ones,
    // so a heap of freed slots and one counter find it without scanning the table.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> freed;
    size_t neverUsed = 0;
    qint64 pointTotal = 0;
    int records = 0;
    WorkEstimate estimate(m_size.width(), m_size.height());
    std::vector<QPointF> ring; // the points of one ring, mapped, for the estimate
    // Where each ring's points start in a record's words, and how many there are.
    using Rings = std::span<const std::pair<quint64, int>>;
    std::vector<std::pair<quint64, int>> kept;
    bool boundBroken = false;
    std::map<std::tuple<int, QRgb, int, double, QRgb, int, int, int, int, int>, quint32> styleIndex;

    // The window extent spans the whole rectangle; filled with hard edges, a shape that reaches
    // the extent's far end covers the last pixel column and row and nothing beyond.
    const double spanX = m_size.width();
    const double spanY = m_size.height();

    qsizetype pos = start;
    for (;;) {
        if (++records > maxRecords) {
            m_damage = Damage::TooManyRecords;
            return true;
        }
        const qsizetype remaining = size - pos;
        if (remaining == 0) {
            m_damage = Damage::NoEndRecord;
            return true;
        }
        if (remaining < 6) {
            m_damage = Damage::PastEnd;
            return true;
        }
        const quint64 words = qFromLittleEndian<quint32>(bytes + pos);
        const quint16 function = qFromLittleEndian<quint16>(bytes + pos + 4);
        if (words < 3) {
            m_damage = Damage::ShortRecord;
            return true;
        }
        if (words * 2 > quint64(remaining)) {
            m_damage = Damage::PastEnd;
            return true;
        }
        const uchar *params = bytes + pos + 6;
        const quint64 paramWords = words - 3;
        auto u16 = [params](quint64 i) { return qFromLittleEndian<quint16>(params + 2 * i); };
        auto s16 = [params](quint64 i) { return qFromLittleEndian<qint16>(params + 2 * i); };
        auto color = [params](quint64 word) {
            const uchar *c = params + 2 * word;
            return QColor(c[0], c[1], c[2]);
        };
        auto needs = [this, paramWords](quint64 count) {
            if (paramWords >= count)
                return true;
            m_damage = Damage::ShortParameters;
            return false;
        };
        auto object = [this, &objects, &u16]() -> Object * {
            const quint16 index = u16(0);
            if (index >= objects.size()) {
                m_damage = Damage::BadObjectIndex;
                return nullptr;
            }
            if (!objects[index]) {
                m_damage = Damage::EmptyObjectSlot;
                return nullptr;
            }
            return &*objects[index];
        };
        auto create = [&](const Object &made) {
            size_t slot;
            if (!freed.empty()) {
                slot = freed.top();
                freed.pop();
            } else if (neverUsed < objects.size()) {
                slot = neverUsed++;
            } else {
                m_damage = Damage::ObjectTableFull;
                return false;
            }
            objects[slot] = made;
            return true;
        };
        // Scaled by multiplying: the estimate needs no more exactness than that.
        const double toX = spanX / extentX, toY = spanY / extentY;
        auto mapRing = [&](quint64 at, int count) {
            ring.resize(size_t(count));
            for (int i = 0; i < count; ++i)
                ring[size_t(i)] = QPointF(double(s16(at + 2 * quint64(i)) - originX) * toX,
                                          double(s16(at + 2 * quint64(i) + 1) - originY) * toY);
        };
        // A bound on what WorkEstimate gives for a shape, from its edges' summed lengths and its
        // box: each edge passes at most its length across plus the lines it crosses, and each
        // line walks past at most every edge of the shape or the picture's width.
        auto workBound = [&](Rings rings, double penWidth, bool thinPen) {
            qint64 alongX = 0, alongY = 0, edges = 0;
            int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
            int minY = minX, maxY = maxX;
            for (const auto &[at, count] : rings) {
                int lastX = s16(at + 2 * quint64(count - 1)), lastY = s16(at + 2 * quint64(count - 1) + 1);
                for (int i = 0; i < count; ++i) {
                    const int x = s16(at + 2 * quint64(i)), y = s16(at + 2 * quint64(i) + 1);
                    alongX += std::abs(x - lastX);
                    alongY += std::abs(y - lastY);
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    lastX = x;
                    lastY = y;
                }
                edges += count;
            }
            const double across = double(alongX) * std::abs(toX), down = double(alongY) * std::abs(toY);
            const double boxWidth = double(maxX - minX) * std::abs(toX);
            const double boxHeight = double(maxY - minY) * std::abs(toY);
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
            if (brush.style != Qt::NoBrush)
                work += filled(0, 1, brush.style == Qt::SolidPattern ? solidFillWork : patternFillWork);
            if (thinPen)
                work += 4 * n + across + down;
            else if (pen.style != Qt::NoPen)
                work += filled(penWidth / 2, 2, solidFillWork * penWidth);
            return work;
        };
        // One shape from rings of (x, y) words in the record; false when it breaks the budget.
        auto addShape = [&](Rings rings) {
            if (brush.style == Qt::NoBrush && pen.style == Qt::NoPen)
                return true;
            // Pen widths are logical units along x, as the format defines them.
            const double penWidth = pen.style == Qt::NoPen || pen.width == 0 ? 0.0
                : std::max(1.0, std::abs(pen.width * spanX / extentX));

            double work = shapeWork;
            // Thin pens are drawn pixel by pixel along the line; wider ones are outlined and
            // the outline filled like a shape of their own.
            const bool thinPen = pen.style != Qt::NoPen && penWidth <= 1;
            const double limit = spanX + spanY;
            if (bounded) {
                work += workBound(rings, penWidth, thinPen);
                if (!(work <= double(maxDrawingWork - m_work))) {
                    boundBroken = true;
                    return false;
                }
            } else if (brush.style != Qt::NoBrush || thinPen) {
                for (const auto &[at, count] : rings) {
                    mapRing(at, count);
                    for (int i = 0; i < count; ++i) {
                        const QPointF &from = ring[size_t(i)];
                        const QPointF &to = ring[size_t(i + 1 == count ? 0 : i + 1)];
                        if (brush.style != Qt::NoBrush)
                            estimate.addEdge(from, to);
                        if (thinPen)
                            work += 4 + std::min(std::max(std::abs(to.x() - from.x()),
                                                          std::abs(to.y() - from.y())),
                                                 limit);
                    }
                }
                if (brush.style != Qt::NoBrush)
                    work += estimate.finish(brush.style == Qt::SolidPattern ? solidFillWork
                                                                            : patternFillWork);
            }
            if (!bounded && pen.style != Qt::NoPen && !thinPen) {
                for (const auto &[at, count] : rings) {
                    mapRing(at, count);
                    for (int i = 0; i < count; ++i)
                        estimate.addEdge(ring[size_t(i)], ring[size_t(i + 1 == count ? 0 : i + 1)],
                                         penWidth / 2, 2);
                }
                work += estimate.finish(solidFillWork * penWidth);
            }
            if (!(work <= double(maxDrawingWork - m_work))) {
                m_damage = Damage::TooMuchDrawing;
                return false;
            }
            m_work += qint64(work);

            // Shapes share their brush, pen and mapping, so memory follows the points.
            const auto key = std::make_tuple(int(brush.style), brush.color.rgb(), int(pen.style),
                                             penWidth, pen.color.rgb(), int(fillRule), originX,
                                             originY, extentX, extentY);
            const auto [known, added] = styleIndex.try_emplace(key, quint32(m_styles.size()));
            if (added) {
                QBrush deviceBrush = brush.style == Qt::NoBrush ? QBrush(Qt::NoBrush)
                                                                : QBrush(brush.color, brush.style);
                QPen devicePen = pen.style == Qt::NoPen
                    ? QPen(Qt::NoPen)
                    : QPen(pen.color, penWidth, pen.style, Qt::RoundCap, Qt::RoundJoin);
                m_styles.push_back({std::move(deviceBrush), std::move(devicePen), fillRule,
                                    originX, originY, extentX, extentY});
            }

            const quint32 firstRing = quint32(m_ringEnds.size());
            for (const auto &[at, count] : rings) {
                const size_t from = m_coordinates.size();
                m_coordinates.resize(from + 2 * size_t(count));
                for (int i = 0; i < 2 * count; ++i)
                    m_coordinates[from + size_t(i)] = s16(at + quint64(i));
                m_ringEnds.push_back(quint32(m_coordinates.size() / 2));
            }
            m_shapes.push_back({firstRing, quint32(m_ringEnds.size()), known->second});
            return true;
        };
        auto countPoints = [this, &pointTotal](quint64 count) {
            pointTotal += qint64(count);
            if (pointTotal <= maxPoints)
                return true;
            m_damage = Damage::TooManyPoints;
            return false;
        };

        switch (function) {
        case EndOfFile:
            return true;
        case SetWindowOrg:
            if (!needs(2))
                return true;
            originY = s16(0);
            originX = s16(1);
            break;
        case SetWindowExt:
            if (!needs(2))
                return true;
            if (s16(0) == 0 || s16(1) == 0) {
                m_damage = Damage::ZeroWindowExtent;
                return true;
            }
            extentY = s16(0);
            extentX = s16(1);
            break;
        case SetMapMode:
            // A placeable file is always fitted to its frame, so only the window counts.
            if (!needs(1))
                return true;
            break;
        case SetPolyFillMode:
            if (!needs(1))
                return true;
            if (u16(0) == 1)
                fillRule = Qt::OddEvenFill;
            else if (u16(0) == 2)
                fillRule = Qt::WindingFill;
            break;
        case CreateBrushIndirect: {
            if (!needs(4))
                return true;
            Object made;
            made.kind = Object::Kind::Brush;
            made.brush.color = color(1);
            switch (u16(0)) {
            case 0: made.brush.style = Qt::SolidPattern; break;
            case 2: made.brush.style = hatchStyle(u16(3)); break;
            default: made.brush.style = Qt::NoBrush; break; // hollow, or patterns we do not draw
            }
            if (!create(made))
                return true;
            break;
        }
        case CreatePenIndirect: {
            if (!needs(5))
                return true;
            Object made;
            made.kind = Object::Kind::Pen;
            made.pen.style = penStyle(u16(0));
            made.pen.width = s16(1);
            made.pen.color = color(3);
            if (!create(made))
                return true;
            break;
        }
        case CreateFontIndirect:
        case CreatePalette:
        case CreateRegion:
            if (!create(Object{}))
                return true;
            break;
        case CreatePatternBrush:
        case DibCreatePatternBrush: {
            // Bitmaps are not drawn; the slot is still taken so later indices stay right.
            Object made;
            made.kind = Object::Kind::Brush;
            made.brush.style = Qt::NoBrush;
            if (!create(made))
                return true;
            break;
        }
        case SelectObject: {
            if (!needs(1))
                return true;
            const Object *selected = object();
            if (!selected)
                return true;
            if (selected->kind == Object::Kind::Brush)
                brush = selected->brush;
            else if (selected->kind == Object::Kind::Pen)
                pen = selected->pen;
            break;
        }
        case DeleteObject:
            if (!needs(1) || !object())
                return true;
            objects[u16(0)].reset();
            freed.push(u16(0));
            break;
        case Polygon: {
            if (!needs(1))
                return true;
            const qint16 count = s16(0);
            if (count < 0) {
                m_damage = Damage::ShortParameters;
                return true;
            }
            if (!needs(1 + 2 * quint64(count)) || !countPoints(quint64(count)))
                return true;
            const std::pair<quint64, int> only{1, count};
            if (count >= 2 && !addShape(Rings(&only, 1)))
                return !boundBroken;
            break;
        }
        case PolyPolygon: {
            if (!needs(1))
                return true;
            const quint16 rings = u16(0);
            if (!needs(1 + quint64(rings)))
                return true;
            quint64 total = 0;
            for (quint16 r = 0; r < rings; ++r)
                total += u16(1 + r);
            if (!needs(1 + quint64(rings) + 2 * total) || !countPoints(total))
                return true;
            kept.clear();
            quint64 at = 1 + quint64(rings);
            for (quint16 r = 0; r < rings; ++r) {
                const int count = u16(1 + r);
                if (count >= 2)
                    kept.emplace_back(at, count);
                at += 2 * quint64(count);
            }
            if (!kept.empty() && !addShape(kept))
                return !boundBroken;
            break;
        }
        default:
            // Unknown records, escapes among them, are skipped by their size, never run.
            break;
        }
        pos += qsizetype(words * 2);
    }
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
        painter.setPen(style.pen);
        painter.setBrush(style.brush);
        if (shape.endRing - shape.firstRing == 1) {
            mapRing(style, shape.firstRing);
            painter.drawPolygon(ring, style.rule);
            return;
        }
        // Built for the moment only: a path keeps a converted copy of itself once drawn.
        QPainterPath path;
        path.setFillRule(style.rule);
        for (quint32 r = shape.firstRing; r < shape.endRing; ++r) {
            mapRing(style, r);
            path.addPolygon(ring);
            path.closeSubpath();
        }
        painter.drawPath(path);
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
