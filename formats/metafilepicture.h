#pragma once

#include "picture.h"

#include <QBrush>
#include <QByteArray>
#include <QPolygonF>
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
    };

    static constexpr int maxRecords = 1'000'000;
    static constexpr int maxPoints = 4'000'000;

    // nullptr after one line on stderr when the header is unusable; `name` labels messages.
    static std::unique_ptr<MetafilePicture> fromData(const QByteArray &data, int logicalDpiY,
                                                     const QString &name = QString());

    // The two rounded steps: units to hundredths of a millimetre, then to pixels.
    static int toPixels(int units, int unitsPerInch, int logicalDpiY);

    QSize naturalSize() const override { return m_size; }
    void draw(QPainter &painter, const QPoint &topLeft) const override;

    int shapeCount() const { return int(m_shapes.size()); }
    Damage damage() const { return m_damage; }

private:
    struct Shape
    {
        std::vector<QPolygonF> rings; // closed, in pixels of the natural-size rectangle
        Qt::FillRule rule;
        QBrush brush;
        QPen pen;
    };

    MetafilePicture() = default;
    void parse(const QByteArray &data, qsizetype start, int objectCount, int left, int top,
               int width, int height);

    QSize m_size;
    std::vector<Shape> m_shapes;
    Damage m_damage = Damage::None;
};
