/*
 * Builds a placeable metafile in memory: the constructor and addShape append records to m_records,
 * and finish copies them between the headers and the end record. Each record is written between
 * beginRecord and endRecord, which fills in its length. Brush, pen and fill mode stay in force
 * from shape to shape, so addShape writes a change only when the wanted value differs from the
 * remembered one. Creation records carry no index; createObject works out the slot a player will
 * pick, so bookkeeping and records must keep the same order.
 */
#include "metafilewriter.h"

#include "metafileformat.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

using namespace MetafileFormat;

constexpr quint16 anisotropic = 8;
constexpr quint16 solidStyle = 0;
constexpr quint16 nullPenStyle = 5;

qint16 coordinate(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::out_of_range("metafile coordinate outside 16 bits");
    return static_cast<qint16>(value);
}

} // namespace

MetafileWriter::MetafileWriter(qint16 left, qint16 top, qint16 right, qint16 bottom,
                               quint16 unitsPerInch)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_unitsPerInch(unitsPerInch)
{
    // Window parameters go y first, as the format stores them.
    beginRecord(SetWindowOrg);
    put16(static_cast<quint16>(top));
    put16(static_cast<quint16>(left));
    endRecord();
    beginRecord(SetWindowExt);
    // The subtraction runs in int, so a top of -20000 and a bottom of 20000 give 40000, which
    // throws although each bound fits 16 bits.
    put16(static_cast<quint16>(coordinate(bottom - top)));
    put16(static_cast<quint16>(coordinate(right - left)));
    endRecord();
    beginRecord(SetMapMode);
    put16(anisotropic);
    endRecord();

    // One null pen for the whole file: most shapes have no outline.
    beginRecord(CreatePenIndirect);
    // Reserves a slot without writing anything, so it may be called inside an open record; the
    // first object gets index 0.
    m_nullPen = createObject();
    put16(nullPenStyle);
    put16(0);
    put16(0);
    putColor(Qt::black);
    endRecord();
    beginRecord(SelectObject);
    put16(static_cast<quint16>(m_nullPen));
    endRecord();
}

void MetafileWriter::addShape(const std::vector<QPolygon> &rings, QColor fill, FillRule rule)
{
    addShape(rings, fill, Pen{}, rule);
}

void MetafileWriter::addShape(const std::vector<QPolygon> &rings, QColor fill, QColor pen,
                              int penWidth, FillRule rule)
{
    addShape(rings, fill, Pen{false, pen.toRgb(), penWidth}, rule);
}

void MetafileWriter::addShape(const std::vector<QPolygon> &rings, QColor fill, const Pen &pen,
                              FillRule rule)
{
    // Holds pointers into the caller's rings. All checks come before the first record, so a throw
    // for bad input leaves records and remembered state unchanged.
    std::vector<const QPolygon *> kept;
    for (const QPolygon &ring : rings) {
        if (ring.size() >= 2)
            kept.push_back(&ring);
    }
    if (kept.empty())
        return;
    // A lone ring's point count is limited to 32767, but with several rings each may have up to
    // 65535.
    const qsizetype countLimit = kept.size() == 1 ? std::numeric_limits<qint16>::max()
                                                  : std::numeric_limits<quint16>::max();
    if (qsizetype(kept.size()) > std::numeric_limits<quint16>::max())
        throw std::out_of_range("too many rings in one metafile shape");
    for (const QPolygon *ring : kept) {
        if (ring->size() > countLimit)
            throw std::out_of_range("too many points in one metafile ring");
        for (const QPoint &p : *ring) {
            coordinate(p.x());
            coordinate(p.y());
        }
    }
    if (!pen.null && (pen.width < 0 || pen.width > std::numeric_limits<qint16>::max()))
        throw std::out_of_range("metafile pen width outside 16 bits");

    // Alpha is masked off, so colours differing only in alpha share a brush. The slot test is
    // needed because m_brush starts at 0, which equals black.
    const QRgb brush = fill.toRgb().rgb() & RGB_MASK;
    if (m_brushSlot < 0 || brush != m_brush) {
        const int old = m_brushSlot;
        beginRecord(CreateBrushIndirect);
        // The old brush still holds its slot here, so the new one takes another: with only null
        // pens, successive brushes get 1, 2, then 1 again.
        m_brushSlot = createObject();
        put16(solidStyle);
        putColor(QColor::fromRgb(brush));
        put16(0);
        endRecord();
        beginRecord(SelectObject);
        put16(static_cast<quint16>(m_brushSlot));
        endRecord();
        m_brush = brush;
        // Deleted only once it is no longer selected.
        if (old >= 0)
            deleteObject(old);
    }

    // A default Pen is null, matching the constructor's selection, so shapes without an outline
    // write no pen record at first.
    if (!(pen == m_pen)) {
        const int old = m_penSlot;
        if (pen.null) {
            beginRecord(SelectObject);
            put16(static_cast<quint16>(m_nullPen));
            endRecord();
            // The shared null pen is never stored in m_penSlot, so switching away from it later
            // finds -1 and deletes nothing.
            m_penSlot = -1;
        } else {
            beginRecord(CreatePenIndirect);
            m_penSlot = createObject();
            put16(solidStyle);
            put16(static_cast<quint16>(pen.width));
            put16(0);
            putColor(pen.color);
            endRecord();
            beginRecord(SelectObject);
            put16(static_cast<quint16>(m_penSlot));
            endRecord();
        }
        m_pen = pen;
        if (old >= 0)
            deleteObject(old);
    }

    const int mode = rule == FillRule::Alternate ? 1 : 2;
    // m_fillMode starts at 0, which matches neither mode, so the first shape always writes one.
    if (mode != m_fillMode) {
        beginRecord(SetPolyFillMode);
        put16(static_cast<quint16>(mode));
        endRecord();
        m_fillMode = mode;
    }

    if (kept.size() == 1) {
        beginRecord(Polygon);
        put16(static_cast<quint16>(kept.front()->size()));
    } else {
        beginRecord(PolyPolygon);
        put16(static_cast<quint16>(kept.size()));
        for (const QPolygon *ring : kept)
            put16(static_cast<quint16>(ring->size()));
    }
    for (const QPolygon *ring : kept) {
        for (const QPoint &p : *ring) {
            put16(static_cast<quint16>(static_cast<qint16>(p.x())));
            put16(static_cast<quint16>(static_cast<qint16>(p.y())));
        }
    }
    endRecord();
}

QByteArray MetafileWriter::finish() const
{
    const quint32 eofWords = 3;
    // Counts 16-bit words from the metafile header on; the placeable header is left out.
    const quint32 totalWords = metaHeaderWords + quint32(m_records.size() / 2) + eofWords;

    QByteArray out;
    out.reserve(placeableHeaderBytes + qsizetype(totalWords) * 2);
    auto p16 = [&out](quint16 v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        out.append(b, 2);
    };
    auto p32 = [&p16](quint32 v) {
        p16(quint16(v & 0xFFFF));
        p16(quint16(v >> 16));
    };

    const quint16 words[10] = {quint16(placeableMagic & 0xFFFF), quint16(placeableMagic >> 16), 0, quint16(m_left), quint16(m_top),
                               quint16(m_right), quint16(m_bottom), m_unitsPerInch, 0, 0};
    // XOR of the ten header words before it.
    quint16 checksum = 0;
    for (quint16 w : words) {
        p16(w);
        checksum ^= w;
    }
    p16(checksum);

    p16(1); // memory metafile
    p16(metaHeaderWords);
    p16(0x0300);
    p32(totalWords);
    // Freed slots are reused and the vector never shrinks, so its size is the most objects alive
    // at once.
    p16(quint16(m_slots.size()));
    p32(std::max(m_maxRecordWords, eofWords));
    p16(0);

    out.append(m_records);
    p32(eofWords);
    p16(0);
    return out;
}

void MetafileWriter::beginRecord(quint16 function)
{
    // An offset rather than a pointer, since appending may move the buffer. Only one start is
    // kept, so records cannot nest.
    m_recordStart = m_records.size();
    put32(0); // size, patched by endRecord
    put16(function);
}

void MetafileWriter::endRecord()
{
    // The length includes the size and function fields: a four-point polygon has 3 + 1 + 8 = 12
    // words.
    const quint32 words = quint32((m_records.size() - m_recordStart) / 2);
    qToLittleEndian<quint32>(words, m_records.data() + m_recordStart);
    m_maxRecordWords = std::max(m_maxRecordWords, words);
    m_recordStart = -1;
}

void MetafileWriter::put16(quint16 value)
{
    const char b[2] = {char(value & 0xFF), char(value >> 8)};
    m_records.append(b, 2);
}

void MetafileWriter::put32(quint32 value)
{
    put16(quint16(value & 0xFFFF));
    put16(quint16(value >> 16));
}

void MetafileWriter::putColor(QColor color)
{
    const QColor c = color.toRgb();
    const char b[4] = {char(c.red()), char(c.green()), char(c.blue()), 0};
    m_records.append(b, 4);
}

int MetafileWriter::createObject()
{
    // Taking the lowest free slot mirrors how a player assigns indices.
    const auto free = std::find(m_slots.begin(), m_slots.end(), false);
    if (free != m_slots.end()) {
        *free = true;
        return int(free - m_slots.begin());
    }
    m_slots.push_back(true);
    return int(m_slots.size() - 1);
}

void MetafileWriter::deleteObject(int index)
{
    beginRecord(DeleteObject);
    put16(static_cast<quint16>(index));
    endRecord();
    // From here the next createObject may hand out this index again, as the delete record already
    // precedes it.
    m_slots[size_t(index)] = false;
}
