#include "metafilepicture.h"

#include "metafileformat.h"

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>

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

} // namespace

int MetafilePicture::toPixels(int units, int unitsPerInch, int logicalDpiY)
{
    const qint64 hundredthsOfMm = roundedDivision(qint64(units) * 2540, unitsPerInch);
    return int(roundedDivision(hundredthsOfMm * logicalDpiY, 2540));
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
    std::unique_ptr<MetafilePicture> picture(new MetafilePicture);
    picture->m_size = QSize(toPixels(right - left, unitsPerInch, logicalDpiY),
                            toPixels(bottom - top, unitsPerInch, logicalDpiY));
    picture->parse(data, placeableBytes + headerBytes, objectCount, left, top, right - left,
                   bottom - top);
    if (picture->m_damage != Damage::None)
        qWarning("%s: %s; the rest of the picture is not drawn", label.constData(),
                 describe(picture->m_damage));
    return picture;
}

void MetafilePicture::parse(const QByteArray &data, qsizetype start, int objectCount, int left,
                            int top, int width, int height)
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

    // The window extent spans the whole rectangle; filled with hard edges, a shape that reaches
    // the extent's far end covers the last pixel column and row and nothing beyond.
    const double spanX = m_size.width();
    const double spanY = m_size.height();

    qsizetype pos = start;
    for (;;) {
        if (++records > maxRecords) {
            m_damage = Damage::TooManyRecords;
            return;
        }
        const qsizetype remaining = size - pos;
        if (remaining == 0) {
            m_damage = Damage::NoEndRecord;
            return;
        }
        if (remaining < 6) {
            m_damage = Damage::PastEnd;
            return;
        }
        const quint64 words = qFromLittleEndian<quint32>(bytes + pos);
        const quint16 function = qFromLittleEndian<quint16>(bytes + pos + 4);
        if (words < 3) {
            m_damage = Damage::ShortRecord;
            return;
        }
        if (words * 2 > quint64(remaining)) {
            m_damage = Damage::PastEnd;
            return;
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
        auto map = [&](qint16 x, qint16 y) {
            return QPointF(double(x - originX) * spanX / extentX,
                           double(y - originY) * spanY / extentY);
        };
        auto addShape = [&](std::vector<QPolygonF> rings) {
            if (brush.style == Qt::NoBrush && pen.style == Qt::NoPen)
                return;
            QPen devicePen(Qt::NoPen);
            if (pen.style != Qt::NoPen) {
                // Pen widths are logical units along x, as the format defines them.
                const double w = pen.width == 0 ? 0.0
                    : std::max(1.0, std::abs(pen.width * spanX / extentX));
                devicePen = QPen(pen.color, w, pen.style, Qt::RoundCap, Qt::RoundJoin);
            }
            QBrush deviceBrush = brush.style == Qt::NoBrush ? QBrush(Qt::NoBrush)
                                                            : QBrush(brush.color, brush.style);
            m_shapes.push_back({std::move(rings), fillRule, deviceBrush, devicePen});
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
            return;
        case SetWindowOrg:
            if (!needs(2))
                return;
            originY = s16(0);
            originX = s16(1);
            break;
        case SetWindowExt:
            if (!needs(2))
                return;
            if (s16(0) == 0 || s16(1) == 0) {
                m_damage = Damage::ZeroWindowExtent;
                return;
            }
            extentY = s16(0);
            extentX = s16(1);
            break;
        case SetMapMode:
            // A placeable file is always fitted to its frame, so only the window counts.
            if (!needs(1))
                return;
            break;
        case SetPolyFillMode:
            if (!needs(1))
                return;
            if (u16(0) == 1)
                fillRule = Qt::OddEvenFill;
            else if (u16(0) == 2)
                fillRule = Qt::WindingFill;
            break;
        case CreateBrushIndirect: {
            if (!needs(4))
                return;
            Object made;
            made.kind = Object::Kind::Brush;
            made.brush.color = color(1);
            switch (u16(0)) {
            case 0: made.brush.style = Qt::SolidPattern; break;
            case 2: made.brush.style = hatchStyle(u16(3)); break;
            default: made.brush.style = Qt::NoBrush; break; // hollow, or patterns we do not draw
            }
            if (!create(made))
                return;
            break;
        }
        case CreatePenIndirect: {
            if (!needs(5))
                return;
            Object made;
            made.kind = Object::Kind::Pen;
            made.pen.style = penStyle(u16(0));
            made.pen.width = s16(1);
            made.pen.color = color(3);
            if (!create(made))
                return;
            break;
        }
        case CreateFontIndirect:
        case CreatePalette:
        case CreateRegion:
            if (!create(Object{}))
                return;
            break;
        case CreatePatternBrush:
        case DibCreatePatternBrush: {
            // Bitmaps are not drawn; the slot is still taken so later indices stay right.
            Object made;
            made.kind = Object::Kind::Brush;
            made.brush.style = Qt::NoBrush;
            if (!create(made))
                return;
            break;
        }
        case SelectObject: {
            if (!needs(1))
                return;
            const Object *selected = object();
            if (!selected)
                return;
            if (selected->kind == Object::Kind::Brush)
                brush = selected->brush;
            else if (selected->kind == Object::Kind::Pen)
                pen = selected->pen;
            break;
        }
        case DeleteObject:
            if (!needs(1) || !object())
                return;
            objects[u16(0)].reset();
            freed.push(u16(0));
            break;
        case Polygon: {
            if (!needs(1))
                return;
            const qint16 count = s16(0);
            if (count < 0) {
                m_damage = Damage::ShortParameters;
                return;
            }
            if (!needs(1 + 2 * quint64(count)) || !countPoints(quint64(count)))
                return;
            if (count >= 2) {
                QPolygonF ring(count);
                for (int i = 0; i < count; ++i)
                    ring[i] = map(s16(1 + 2 * i), s16(2 + 2 * i));
                addShape({std::move(ring)});
            }
            break;
        }
        case PolyPolygon: {
            if (!needs(1))
                return;
            const quint16 rings = u16(0);
            if (!needs(1 + quint64(rings)))
                return;
            quint64 total = 0;
            for (quint16 r = 0; r < rings; ++r)
                total += u16(1 + r);
            if (!needs(1 + quint64(rings) + 2 * total) || !countPoints(total))
                return;
            std::vector<QPolygonF> polygons;
            quint64 at = 1 + quint64(rings);
            for (quint16 r = 0; r < rings; ++r) {
                const int count = u16(1 + r);
                if (count >= 2) {
                    QPolygonF ring(count);
                    for (int i = 0; i < count; ++i)
                        ring[i] = map(s16(at + 2 * i), s16(at + 2 * i + 1));
                    polygons.push_back(std::move(ring));
                }
                at += 2 * quint64(count);
            }
            if (!polygons.empty())
                addShape(std::move(polygons));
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
    for (const Shape &shape : m_shapes) {
        painter.setPen(shape.pen);
        painter.setBrush(shape.brush);
        if (shape.rings.size() == 1) {
            painter.drawPolygon(shape.rings.front(), shape.rule);
            continue;
        }
        // Built for the moment only: a path keeps a converted copy of itself once drawn.
        QPainterPath path;
        path.setFillRule(shape.rule);
        for (const QPolygonF &ring : shape.rings) {
            path.addPolygon(ring);
            path.closeSubpath();
        }
        painter.drawPath(path);
    }
    painter.restore();
}
