#include "metafilecopy.h"

#include "metafileformat.h"
#include "metafilepicture.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

using namespace MetafileFormat;

quint16 u16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// The parameter words the reader looks at in a record of `function`; `first` holds what of its
// parameters has been read, and more is asked for through `more` where the count depends on it.
template<typename More>
quint64 wordsRead(quint16 function, QByteArray &first, More more)
{
    switch (function) {
    case SetWindowOrg:
    case SetWindowExt: return 2;
    case SetMapMode:
    case SetPolyFillMode:
    case SelectObject:
    case DeleteObject: return 1;
    case CreateBrushIndirect: return 4;
    case CreatePenIndirect: return 5;
    case Polygon: {
        if (!more(1))
            return 1;
        const auto count = qint16(u16(first, 0));
        return count < 0 ? 1 : 1 + 2 * quint64(count);
    }
    case PolyPolygon: {
        if (!more(1))
            return 1;
        const quint16 rings = u16(first, 0);
        if (!more(1 + quint64(rings)))
            return 1 + quint64(rings);
        quint64 total = 0;
        for (quint16 r = 0; r < rings; ++r)
            total += u16(first, 2 * (1 + qsizetype(r)));
        return 1 + quint64(rings) + 2 * total;
    }
    default: return 0; // skipped, or made without looking at its parameters
    }
}

} // namespace

QByteArray metafileRecordsRead(QIODevice &device)
{
    // Both headers as they are: the reader judges them.
    QByteArray out = device.read(placeableHeaderBytes + metaHeaderWords * 2);
    if (out.size() < placeableHeaderBytes + metaHeaderWords * 2)
        return out;
    const qsizetype headerBytes = qsizetype(u16(out, placeableHeaderBytes + 2)) * 2;
    if (headerBytes > metaHeaderWords * 2)
        out += device.read(headerBytes - metaHeaderWords * 2);
    qint64 remaining = device.size() - device.pos();
    qint64 points = 0;
    for (int records = 0; records < MetafilePicture::maxRecords; ++records) {
        char header[6];
        const qint64 got = device.read(header, 6);
        if (got < 6) {
            out.append(header, qsizetype(std::max<qint64>(got, 0)));
            return out;
        }
        remaining -= 6;
        const quint64 words = qFromLittleEndian<quint32>(header);
        const quint16 function = qFromLittleEndian<quint16>(header + 4);
        if (words < 3 || (words - 3) * 2 > quint64(std::max<qint64>(remaining, 0))) {
            out.append(header, 6); // the reader stops here
            return out;
        }
        const quint64 parameters = words - 3;
        QByteArray first;
        auto more = [&](quint64 count) {
            if (count > parameters)
                return false;
            if (quint64(first.size()) < 2 * count)
                first += device.read(qint64(2 * count) - first.size());
            return quint64(first.size()) == 2 * count;
        };
        const quint64 read = wordsRead(function, first, more);
        const quint64 kept = std::min(parameters, read);
        if (!more(kept)) {
            out.append(header, 6).append(first); // the device ended early
            return out;
        }
        qToLittleEndian<quint32>(quint32(3 + kept), header);
        out.append(header, 6).append(first.left(qsizetype(2 * kept)));
        device.skip(qint64(2 * (parameters - kept)) - (first.size() - qsizetype(2 * kept)));
        remaining -= qint64(2 * parameters);
        if (function == EndOfFile)
            return out;
        // The reader counts the points of a polygon whose parameters are all there.
        if (kept == read && read > 1 && (function == Polygon || function == PolyPolygon)) {
            points += qint64(read - (function == Polygon ? 1 : 1 + u16(first, 0))) / 2;
            if (points > MetafilePicture::maxPoints)
                return out; // and stops at the one that passes the limit
        }
    }
    return out;
}
