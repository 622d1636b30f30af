#pragma once

#include "picture.h"

#include <QBrush>
#include <QByteArray>
#include <QPen>

#include <vector>

// A placeable Windows metafile of filled polygons, parsed once into a display list that is
// replayed with QPainter, so it stays vector at any device pixel ratio.
class MetafilePicture : public Picture
{
public:
    // Why a damaged file stopped being read; the shapes before the bad record are kept.
    enum class Damage {
        None,
        ShortRecord,        // a record claims fewer than 3 words
        PastEnd,            // a record reaches beyond the data
        NoEndRecord,        // the data ends without the end-of-file record
        ShortParameters,    // fixed parameters, or point and polygon counts, exceed the record
        BadObjectIndex,     // an index outside the object table
        EmptyObjectSlot,    // an index naming a slot that holds nothing
        ObjectTableFull,
        ZeroWindowExtent,
        TooManyRecords,
        TooManyPoints,
        TooMuchDrawing,     // the shapes so far would take longer to draw than any picture should
    };

    // Far above any clip art (the largest built-in picture has 1,384 records and 15,013 points),
    // and low enough that a file reaching them stays under a megabyte, the fuzzers' longest input.
    static constexpr int maxRecords = 150'000;
    static constexpr int maxPoints = 200'000;
    // Larger natural sizes are refused: no screen shows them, and the sizes must fit an int.
    static constexpr int maxSide = 32767;
    // The drawing work a whole picture may take, in steps of the rasterizer, fills at natural
    // size and pens as at a device pixel ratio of 2 (metafilecost.h): at most about a quarter of
    // a second here, whatever the shapes, and under a second at ratio 2. The built-in pictures take
    // under a tenth of it (Image37, the largest, 3.8 million).
    static constexpr qint64 maxDrawingWork = 40'000'000;

    // nullptr after one line on stderr when the header is unusable; `name` labels messages.
    static std::unique_ptr<MetafilePicture> fromData(const QByteArray &data, int logicalDpiY,
                                                     const QString &name = QString());

    // The two rounded steps: units to hundredths of a millimetre, then to pixels.
    static qint64 toPixels(int units, int unitsPerInch, int logicalDpiY);

    QSize naturalSize() const override { return m_size; }
    void draw(QPainter &painter, const QPoint &topLeft) const override;

    int shapeCount() const { return int(m_shapes.size()); }
    Damage damage() const { return m_damage; }
    // The estimated work of drawing every kept shape at natural size, or a bound on it above the
    // estimate where that bound already fits the budget.
    qint64 drawingWork() const { return m_work; }

private:
    // What the shapes between two changes of brush, pen, fill rule or window share.
    struct Style
    {
        QBrush brush;
        QPen pen;
        Qt::FillRule rule;
        int originX, originY, extentX, extentY;
    };
    struct Shape
    {
        quint32 firstRing, endRing; // into m_ringEnds
        quint32 style;
    };

    MetafilePicture() = default;
    // Whether the shape's outline is stroked a piece at a time rather than by the painter whole,
    // `scale` device pixels to a pixel.
    bool strokedInPieces(const Shape &shape, const Style &style, double scale) const;
    // With `bounded`, each shape's work is bounded from its edges' lengths, without following
    // them scan line by scan line; false when that bound breaks the budget, and the picture is
    // to be parsed afresh without it.
    bool parse(const QByteArray &data, qsizetype start, int objectCount, int left, int top,
               int width, int height, bool bounded);

    QSize m_size;
    std::vector<qint16> m_coordinates; // x, y in metafile units, as the file has them
    std::vector<quint32> m_ringEnds;   // past the last point of each ring
    std::vector<Shape> m_shapes;
    std::vector<Style> m_styles;
    Damage m_damage = Damage::None;
    qint64 m_work = 0;
};
