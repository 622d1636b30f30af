#pragma once

// Metafiles and JPEGs built to make a reader work hard: long zig-zags, piles of hatched
// rectangles, huge shapes, millions of tiny ones, wide and dotted pens on long lines, files padded
// to the limit, progressive JPEGs with many scans, arithmetic-coded noise.

#include "fixtures.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QtEndian>

#include <algorithm>
#include <random>
#include <vector>

namespace hostile {

// A placeable metafile whose natural size at 96 DPI is `width` x `height` pixels, drawn in
// units of 1/`unitsPerPixel` pixel so that long shapes keep their detail.
class Metafile
{
public:
    Metafile(int width, int height, int unitsPerPixel = 32)
        : m_width(width * unitsPerPixel), m_height(height * unitsPerPixel)
    {
        m_data = QByteArray(22 + 18, '\0');
        uchar *d = reinterpret_cast<uchar *>(m_data.data());
        qToLittleEndian<quint32>(0x9AC6CDD7, d);
        qToLittleEndian<quint16>(quint16(m_width), d + 10);
        qToLittleEndian<quint16>(quint16(m_height), d + 12);
        qToLittleEndian<quint16>(quint16(96 * unitsPerPixel), d + 14);
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(d + 2 * i);
        qToLittleEndian<quint16>(sum, d + 20);
        qToLittleEndian<quint16>(1, d + 22);
        qToLittleEndian<quint16>(9, d + 24);
        qToLittleEndian<quint16>(0x0300, d + 26);
        qToLittleEndian<quint16>(4, d + 32); // object table
    }

    int unitsWide() const { return m_width; }
    int unitsHigh() const { return m_height; }

    void begin(quint16 function)
    {
        m_start = m_data.size();
        m_data.append(6, '\0');
        put(function, m_start + 4);
    }
    void add(quint16 word)
    {
        m_data.append(2, '\0');
        put(word, m_data.size() - 2);
    }
    void end()
    {
        qToLittleEndian<quint32>(quint32((m_data.size() - m_start) / 2),
                                 reinterpret_cast<uchar *>(m_data.data()) + m_start);
    }
    void record(quint16 function, std::initializer_list<quint16> params)
    {
        begin(function);
        for (quint16 p : params)
            add(p);
        end();
    }

    // Brushes and pens go to slot 0 and 1 and stay selected.
    void brush(quint16 style, quint16 hatch = 0)
    {
        record(0x02FC, {style, 0x00C0, 0x0040, hatch}); // an orange-brown
        record(0x012D, {0});
    }
    void pen(quint16 widthUnits, quint16 style = 0)
    {
        record(0x02FA, {style, widthUnits, 0, 0x0000, 0x0080});
        record(0x012D, {1});
    }
    void polygon(const std::vector<QPoint> &points)
    {
        begin(0x0324);
        add(quint16(points.size()));
        for (const QPoint &p : points) {
            add(quint16(p.x()));
            add(quint16(p.y()));
        }
        end();
    }

    QByteArray finish()
    {
        record(0x0000, {});
        return m_data;
    }

private:
    void put(quint16 word, qsizetype at)
    {
        qToLittleEndian<quint16>(word, reinterpret_cast<uchar *>(m_data.data()) + at);
    }

    QByteArray m_data;
    qsizetype m_start = 0;
    int m_width, m_height;
};

// `count` points from the top edge to the bottom and back, stepping across the whole width.
inline std::vector<QPoint> zigzag(const Metafile &file, int count, int phase = 0)
{
    std::vector<QPoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[size_t(i)] = QPoint(int(qint64(file.unitsWide()) * i / count),
                                   (i + phase) % 2 ? file.unitsHigh() : 0);
    return points;
}

inline QByteArray zigzagPolygons(int width, int height, int polygons, int points, bool outlined)
{
    Metafile file(width, height);
    file.brush(0);
    if (outlined)
        file.pen(0);
    for (int i = 0; i < polygons; ++i)
        file.polygon(zigzag(file, points, i));
    return file.finish();
}

inline QByteArray hatchedRectangles(int width, int height, int count)
{
    Metafile file(width, height);
    file.brush(2, 5); // diagonal cross hatching
    const int w = file.unitsWide(), h = file.unitsHigh();
    for (int i = 0; i < count; ++i)
        file.polygon({QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)});
    return file.finish();
}

// One poly-polygon of `points` random points in rings of 32,767.
inline QByteArray randomShape(int width, int height, int points)
{
    Metafile file(width, height);
    file.brush(0);
    std::mt19937 random(15);
    std::uniform_int_distribution<int> x(0, file.unitsWide()), y(0, file.unitsHigh());
    const int perRing = 32767;
    const int rings = (points + perRing - 1) / perRing;
    file.begin(0x0538);
    file.add(quint16(rings));
    for (int r = 0; r < rings; ++r)
        file.add(quint16(std::min(perRing, points - r * perRing)));
    for (int i = 0; i < points; ++i) {
        file.add(quint16(x(random)));
        file.add(quint16(y(random)));
    }
    file.end();
    return file.finish();
}

// Small triangles strewn over the picture, each a shape of its own with the same brush.
inline QByteArray tinyTriangles(int width, int height, int count)
{
    Metafile file(width, height);
    file.brush(0);
    const int w = file.unitsWide() - 64, h = file.unitsHigh() - 64;
    for (int i = 0; i < count; ++i) {
        const int x = int(qint64(i) * 97 % w), y = int(qint64(i) * 31 % h);
        file.polygon({QPoint(x, y), QPoint(x + 64, y), QPoint(x, y + 64)});
    }
    return file.finish();
}

inline QByteArray twoPointPolygons(int width, int height, int count)
{
    Metafile file(width, height);
    const int w = file.unitsWide(), h = file.unitsHigh();
    for (int i = 0; i < count; ++i)
        file.polygon({QPoint(i % w, 0), QPoint(w - i % w, h)});
    return file.finish();
}

// `rings` rings of `points` points each in one poly-polygon, each down and back up the same strip
// four pixels wide, a pixel's jitter at every point, outlined with a solid pen `penPixels` wide
// and not filled: the painter's stroker turns every corner into a round join before anything is
// cut away. Few edges cross each scan line, so the fill's own estimate stays low.
inline QByteArray wideRings(int width, int height, int rings, int points, int penPixels)
{
    Metafile file(width, height);
    const int pixel = file.unitsWide() / width;
    file.brush(1); // hollow
    file.pen(quint16(penPixels * pixel));
    file.begin(0x0538);
    file.add(quint16(rings));
    for (int r = 0; r < rings; ++r)
        file.add(quint16(points));
    const int half = points / 2;
    for (int r = 0; r < rings; ++r) {
        const int left = file.unitsWide() / 2 + r;
        for (int i = 0; i < points; ++i) {
            const bool down = i < half;
            const int along = down ? i : points - 1 - i;
            file.add(quint16(left + (down ? 0 : 2 * pixel) + (i % 2) * pixel));
            file.add(quint16(qint64(file.unitsHigh()) * along / half));
        }
    }
    file.end();
    return file.finish();
}

// `shapes` zig-zags of `points` points outlined with a dotted pen one pixel wide, not filled.
// At a device pixel ratio above 1 the pen is wider than a device pixel, and each dot is stroked
// as a shape of its own.
inline QByteArray dottedZigzags(int width, int height, int shapes, int points)
{
    Metafile file(width, height);
    file.brush(1);
    file.pen(quint16(file.unitsWide() / width), 2);
    for (int i = 0; i < shapes; ++i)
        file.polygon(zigzag(file, points, i));
    return file.finish();
}

// A few shapes behind an escape record, which the reader skips, padding the file to `total` bytes.
inline QByteArray paddedMetafile(int width, int height, qsizetype total)
{
    Metafile file(width, height);
    file.brush(0);
    file.polygon(zigzag(file, 40));
    QByteArray data = file.finish();
    const qsizetype padding = (total - data.size()) & ~qsizetype(1);
    QByteArray escape(padding, '\x5A');
    qToLittleEndian<quint32>(quint32(padding / 2), escape.data());
    qToLittleEndian<quint16>(0x0626, escape.data() + 4);
    data.insert(22 + 18, escape);
    return data;
}

// Noise, which no entropy coder can shrink, at the largest frame, full colour, quality 100.
inline QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(21);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = QRgb(random()) | 0xFF000000;
    }
    return image;
}

inline QByteArray denseArithmetic(int side, int restartInterval)
{
    fixtures::JpegOptions options;
    options.quality = 100;
    options.arithmetic = true;
    options.restartInterval = restartInterval;
    return fixtures::encodeJpeg(noise(side, side), options);
}

// Noise in 34 scans: the DC of all components, then each component's AC coefficients in 11
// bands. Colour at 4:2:0, so that the coefficients fit the decoder's memory.
inline QByteArray progressiveNoise(int side, bool arithmetic)
{
    fixtures::JpegOptions options;
    options.quality = 100;
    options.hSample = options.vSample = 2;
    options.arithmetic = arithmetic;
    options.scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int c = 0; c < 3; ++c)
        for (int band = 0; band < 11; ++band)
            options.scans.push_back({1, {c, 0, 0, 0}, 1 + band * 6, std::min(63, 6 + band * 6), 0, 0});
    return fixtures::encodeJpeg(noise(side, side), options);
}

// `jpeg` with comment segments after its start and before its end, up to `total` bytes.
inline QByteArray padded(const QByteArray &jpeg, qsizetype total)
{
    QByteArray before, after;
    qsizetype room = total - jpeg.size();
    auto comments = [&room](QByteArray &into, qsizetype bytes) {
        while (bytes >= 4 && room >= 4) {
            const qsizetype segment = std::min<qsizetype>({bytes, room, 65535 + 2});
            const qsizetype payload = std::max<qsizetype>(segment - 4, 0);
            into.append("\xFF\xFE", 2);
            into.append(char((payload + 2) >> 8)).append(char((payload + 2) & 0xFF));
            into.append(payload, 'x');
            bytes -= payload + 4;
            room -= payload + 4;
        }
    };
    comments(before, room / 2);
    comments(after, room);
    return jpeg.left(2) + before + jpeg.mid(2, jpeg.size() - 4) + after + jpeg.right(2);
}

// A grey progressive JPEG whose scans each refine one coefficient of one component by one bit,
// in as many scans as `scans` allows (at most 64 coefficients x 3 components x 11 bits).
inline QByteArray manyScans(int width, int height, int scans, bool arithmetic)
{
    fixtures::JpegOptions options;
    options.arithmetic = arithmetic;
    // DC of all three components first, then bits of single AC coefficients, high bits first.
    options.scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int bit = 10; bit >= 0 && int(options.scans.size()) < scans; --bit)
        for (int k = 1; k <= 63 && int(options.scans.size()) < scans; ++k)
            for (int c = 0; c < 3 && int(options.scans.size()) < scans; ++c)
                options.scans.push_back({1, {c, 0, 0, 0}, k, k, bit == 10 ? 0 : bit + 1, bit});
    QImage grey(width, height, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    return fixtures::encodeJpeg(grey, options);
}

} // namespace hostile
