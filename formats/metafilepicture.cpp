// The reader: records into the display list the player replays, each shape held to the cost
// model's budget.
#include "metafilepicture.h"

#include "metafilecost.h"
#include "metafileformat.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <tuple>

namespace {

using namespace MetafileFormat;

// The header sizes are kept in bytes here, because fromData reads the headers by byte offset.
// Record sizes and parameter positions in parse are counted in 16-bit words instead.
constexpr qsizetype placeableBytes = placeableHeaderBytes;
constexpr qsizetype metaHeaderBytes = metaHeaderWords * 2;

// Rounds to nearest, halves away from zero; d must be positive. Integer division truncates towards
// zero, so a negative n is mirrored, rounded and negated: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2
// gives -3.
qint64 roundedDivision(qint64 n, qint64 d)
{
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// Supplies the middle of fromData's warning, between the label and the remark that the rest is not
// drawn. The switch has no default, so a compiler that checks enum switches can point out a Damage
// value added without its text.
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

// The defaults are what parse starts with: a shape that comes before any SelectObject is filled
// solid white and outlined in black, one device pixel wide.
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

// One slot of the object table. `kind` tells which of the two members counts; an Other object only
// occupies its slot, and selecting it changes neither brush nor pen.
struct Object
{
    enum class Kind { Brush, Pen, Other } kind = Kind::Other;
    LogBrush brush;
    LogPen pen;
};

// A hatch number outside 0 to 5 falls back to a solid fill, so the shape still shows.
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

// Only the low four bits choose the style: 0x0102 is masked to 2 and gives a dotted line. A value
// without a case of its own draws solid.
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

// Qt gives dash patterns in units of the pen's width, so a pen of width 1 serves for any width,
// and the sum is in pen widths as the cost model expects.
double dashCycle(Qt::PenStyle style)
{
    if (style == Qt::NoPen || style == Qt::SolidLine)
        return 0;
    double cycle = 0;
    for (const qreal dash : QPen(Qt::black, 1, style).dashPattern())
        cycle += dash;
    return cycle;
}

} // namespace

// For 100 units at 1440 to the inch and 96 dpi, 254000 / 1440 rounds to 176 hundredths of a
// millimetre, and 176 * 96 / 2540 = 6.65 rounds to 7 pixels. unitsPerInch must not be zero;
// fromData checks that first. A frame side is at most 65535 units, so the products fit 64 bits
// whatever the dpi.
qint64 MetafilePicture::toPixels(int units, int unitsPerInch, int logicalDpiY)
{
    const qint64 hundredthsOfMm = roundedDivision(qint64(units) * 2540, unitsPerInch);
    return roundedDivision(hundredthsOfMm * logicalDpiY, 2540);
}

// Two kinds of failure are kept apart: an unusable header gives nullptr, while damage among the
// records still gives a picture holding the shapes read before it. Each size check stands before
// the reads that depend on it, so a new header field has to be read after the check that covers
// it.
std::unique_ptr<MetafilePicture> MetafilePicture::fromData(const QByteArray &data,
                                                           int logicalDpiY, const QString &name)
{
    const QByteArray label = (name.isEmpty() ? QStringLiteral("metafile") : name).toLocal8Bit();
    // Returns a null pointer constant, which converts to the empty unique_ptr, so every refusal is
    // a single return statement.
    auto reject = [&label](const char *why) {
        qWarning("%s: %s; the picture is not drawn", label.constData(), why);
        return nullptr;
    };
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // These take byte offsets from the start of the data, unlike the lambdas of the same names in
    // parse, which take word indices into a record's parameters.
    auto u16 = [bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes + at); };
    auto s16 = [bytes](qsizetype at) { return qFromLittleEndian<qint16>(bytes + at); };

    if (data.size() < placeableBytes)
        return reject("truncated placeable header");
    if (qFromLittleEndian<quint32>(bytes) != placeableMagic)
        return reject("not a placeable metafile");
    // The exclusive or of the header's first ten words has to equal the eleventh, at byte 20.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(2 * i);
    if (checksum != u16(20))
        return reject("wrong placeable header checksum");
    // The corners are signed words, so the frame may lie at negative coordinates; the differences
    // are taken as int and cannot overflow.
    const int left = s16(6), top = s16(8), right = s16(10), bottom = s16(12);
    const int unitsPerInch = u16(14);
    if (unitsPerInch == 0)
        return reject("zero units per inch");
    if (right <= left || bottom <= top)
        return reject("empty bounding box");
    if (data.size() < placeableBytes + metaHeaderBytes)
        return reject("truncated metafile header");
    const quint16 type = u16(placeableBytes);
    // The header states its own length in words. It may be longer than the 18 bytes read here, and
    // the records start after the stated length.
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
    // A valid but tiny frame can end here: 5 units at 1000 to the inch become 13 hundredths of a
    // millimetre, and at 96 dpi that is 0.49 pixels, rounded to 0.
    if (width < 1 || height < 1)
        return reject("natural size rounds to nothing");
    if (width > maxSide || height > maxSide)
        return reject("natural size too large");
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MetafilePicture> picture(new MetafilePicture);
    picture->m_size = QSize(int(width), int(height));
    // Clip art stays far inside the budget, and a cheap bound on each shape's work shows it;
    // only a file whose bound breaks the budget is estimated line by line.
    if (!picture->parse(data, placeableBytes + headerBytes, objectCount, left, top, right - left,
                        bottom - top, true)) {
        // parse appends to the picture's lists and adds to its work, so the second pass needs a
        // new object; only the size is carried over.
        const QSize size = picture->m_size;
        picture.reset(new MetafilePicture);
        picture->m_size = size;
        // The result can be ignored: without `bounded` the bound is never consulted, so parse
        // returns true, and a shape over the budget is recorded as damage.
        picture->parse(data, placeableBytes + headerBytes, objectCount, left, top, right - left,
                       bottom - top, false);
    }
    if (picture->m_damage != Damage::None)
        qWarning("%s: %s; the rest of the picture is not drawn", label.constData(),
                 describe(picture->m_damage));
    return picture;
}

// Returns false only when a bounded pass has to be repeated. The end-of-file record and damage
// both return true, and m_damage tells them apart. m_size must be set beforehand, since the
// mapping and the cost estimate are built from it.
bool MetafilePicture::parse(const QByteArray &data, qsizetype start, int objectCount, int left,
                            int top, int width, int height, bool bounded)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();

    // Until the file sets a window of its own, the window is the placeable frame. These variables,
    // the fill rule, brush and pen are the drawing state that records change and addShape reads.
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
    MetafileCost::Estimate estimate(m_size.width(), m_size.height());
    using MetafileCost::Rings;
    // Reused from record to record to save allocations. Its rings point into `data`; addShape
    // copies the coordinates out, so the picture does not depend on the file's bytes afterwards.
    std::vector<MetafileCost::Ring> kept;
    bool boundBroken = false;
    std::map<std::tuple<int, QRgb, int, double, QRgb, int, int, int, int, int>, quint32> styleIndex;

    // The window extent spans the whole rectangle; filled with hard edges, a shape that reaches
    // the extent's far end covers the last pixel column and row and nothing beyond.
    const double spanX = m_size.width();
    const double spanY = m_size.height();

    qsizetype pos = start;
    for (;;) {
        // The end-of-file record counts too: the 150,000th record is still read, the next one
        // stops the parse.
        if (++records > maxRecords) {
            m_damage = Damage::TooManyRecords;
            return true;
        }
        const qsizetype remaining = size - pos;
        if (remaining == 0) {
            m_damage = Damage::NoEndRecord;
            return true;
        }
        // Six bytes are the least a record takes: a 32-bit size in words and a 16-bit function
        // number.
        if (remaining < 6) {
            m_damage = Damage::PastEnd;
            return true;
        }
        // Held in 64 bits so that doubling the largest 32-bit size cannot wrap round and pass the
        // check against `remaining`.
        const quint64 words = qFromLittleEndian<quint32>(bytes + pos);
        const quint16 function = qFromLittleEndian<quint16>(bytes + pos + 4);
        // The size includes the three header words. Refusing less keeps `words - 3` from wrapping
        // below zero and makes sure that the loop moves forward.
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
        // Notes the damage itself, so a caller only has to return. It must be asked before any
        // parameter is read, as u16, s16 and color do not check their index.
        auto needs = [this, paramWords](quint64 count) {
            if (paramWords >= count)
                return true;
            m_damage = Damage::ShortParameters;
            return false;
        };
        // Takes the index from the first parameter, so needs(1) has to come first. The pointer is
        // good until the slot is reset.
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
            // With slots 0, 1 and 2 taken, deleting 2 and then 0 makes the next three objects take
            // 0, 2 and 3. Later records name objects by these numbers, so another order would
            // select the wrong ones.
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
        // One shape from rings of (x, y) words in the record; false when it breaks the budget.
        auto addShape = [&](Rings rings) {
            // A shape with neither fill nor outline costs no work and is not stored; true lets the
            // parse go on.
            if (brush.style == Qt::NoBrush && pen.style == Qt::NoPen)
                return true;
            // Pen widths are logical units along x, as the format defines them.
            const double penWidth = pen.style == Qt::NoPen || pen.width == 0 ? 0.0
                : std::max(1.0, std::abs(pen.width * spanX / extentX));

            // Scaled by multiplying: the estimate needs no more exactness than that.
            const MetafileCost::Shape cost{originX,
                                           originY,
                                           spanX / extentX,
                                           spanY / extentY,
                                           brush.style != Qt::NoBrush,
                                           brush.style != Qt::SolidPattern,
                                           pen.style != Qt::NoPen,
                                           penWidth,
                                           dashCycle(pen.style)};
            double work = MetafileCost::shapeWork;
            if (bounded) {
                work += estimate.bound(rings, cost);
                // A broken bound is no damage yet, since the bound may lie above the real
                // estimate; boundBroken asks for the second pass instead. The negated comparison
                // also refuses a value that is not a number.
                if (!(work <= double(maxDrawingWork - m_work))) {
                    boundBroken = true;
                    return false;
                }
            } else {
                work += estimate.estimate(rings, cost);
            }
            if (!(work <= double(maxDrawingWork - m_work))) {
                m_damage = Damage::TooMuchDrawing;
                return false;
            }
            // The budget is shared by the whole picture: with 39,999,000 steps used, 1,000 remain,
            // and after shapeWork's 600 a shape has 400 left for its fill and pen.
            m_work += qint64(work);

            // Shapes share their brush, pen and mapping, so memory follows the points.
            const auto key = std::make_tuple(int(brush.style), brush.color.rgb(), int(pen.style),
                                             penWidth, pen.color.rgb(), int(fillRule), originX,
                                             originY, extentX, extentY);
            // The size is taken before the push below, so it is the index the new style will get;
            // for a known key the stored index stays. Anything added to Style must join the key,
            // or shapes that differ in it would share one style.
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

            // Rings are stored as running point totals: after 10 points, rings of 4 and 3 points
            // push 14 and 17, and each begins where the one before ended. endRing is likewise one
            // past the shape's last ring.
            const quint32 firstRing = quint32(m_ringEnds.size());
            for (const MetafileCost::Ring &ring : rings) {
                const size_t from = m_coordinates.size();
                m_coordinates.resize(from + 2 * size_t(ring.count));
                for (int i = 0; i < 2 * ring.count; ++i)
                    m_coordinates[from + size_t(i)] = qFromLittleEndian<qint16>(ring.points + 2 * i);
                m_ringEnds.push_back(quint32(m_coordinates.size() / 2));
            }
            m_shapes.push_back({firstRing, quint32(m_ringEnds.size()), known->second});
            return true;
        };
        // Counts the points a record declares, whether or not its shape is drawn, so undrawn
        // shapes use up the limit too.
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
            // The vertical value comes first in the record, here and in SetWindowExt.
            originY = s16(0);
            originX = s16(1);
            break;
        case SetWindowExt:
            if (!needs(2))
                return true;
            // Shapes are scaled by dividing by the extent, so zero is refused before it is stored.
            // Negative extents are accepted and mirror the picture.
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
            // Any other value leaves the rule as it was.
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
            // The colour starts at word 1, one byte each for red, green and blue; its fourth byte
            // is not read.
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
            // Word 2 is skipped, as only the width along x is used. The sign is kept here and
            // dropped when addShape scales the width.
            made.pen.width = s16(1);
            made.pen.color = color(3);
            if (!create(made))
                return true;
            break;
        }
        case CreateFontIndirect:
        case CreatePalette:
        case CreateRegion:
            // These objects are never drawn with, but each must take its slot, or the objects
            // after it would get the wrong numbers.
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
            // Brush and pen are copied, so deleting a selected object later leaves the drawing
            // state as it is.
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
            // object() has just found the slot occupied, so a slot cannot enter the heap twice and
            // be handed out to two objects.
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
            // Three points need 1 + 6 = 7 parameter words. The fit is checked first, so a count
            // the record cannot hold is reported as short parameters and not added to the total.
            if (!needs(1 + 2 * quint64(count)) || !countPoints(quint64(count)))
                return true;
            const MetafileCost::Ring only{params + 2, count};
            // A polygon of fewer than two points is passed over without damage. When addShape
            // fails, the return is false for a broken bound and true for a budget that is really
            // exceeded.
            if (count >= 2 && !addShape(Rings(&only, 1)))
                return !boundBroken;
            break;
        }
        case PolyPolygon: {
            if (!needs(1))
                return true;
            // The record holds the number of rings, then one point count per ring, then the points
            // of all rings in turn. The counts are checked to fit before they are summed.
            const quint16 rings = u16(0);
            if (!needs(1 + quint64(rings)))
                return true;
            // 65535 rings of 65535 points would overflow 32 bits, hence the 64-bit sum.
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
                    kept.push_back({params + 2 * at, count});
                // Runs for skipped rings too, so the next ring starts at its own points: for
                // counts 3, 1 and 4 the rings begin at words 4, 10 and 12, and the second is left
                // out.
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
        // Steps by the record's stated size, already checked against the data, and not by what the
        // case read, so surplus parameters do no harm.
        pos += qsizetype(words * 2);
    }
}

