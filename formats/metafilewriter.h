#pragma once

#include <QByteArray>
#include <QColor>
#include <QPolygon>

#include <vector>

// Writes placeable Windows metafiles made of filled polygons, the only kind our pictures use.
class MetafileWriter
{
public:
    MetafileWriter(qint16 left, qint16 top, qint16 right, qint16 bottom, quint16 unitsPerInch);

    enum class FillRule { Alternate, Winding };

    // One filled shape in metafile units: one ring -> a polygon record, several -> a
    // poly-polygon. Without a pen colour the outline is the null pen. Rings with fewer than
    // two points are dropped. Throws std::out_of_range for coordinates or counts that do not
    // fit the format's 16-bit fields.
    void addShape(const std::vector<QPolygon> &rings, QColor fill, FillRule rule = FillRule::Winding);
    void addShape(const std::vector<QPolygon> &rings, QColor fill, QColor pen, int penWidth,
                  FillRule rule = FillRule::Winding);

    // Placeable header (with checksum) + metafile header + records + end-of-file record.
    QByteArray finish() const;

private:
    struct Pen
    {
        bool null = true;
        QColor color;
        int width = 0;
        bool operator==(const Pen &) const = default;
    };

    void addShape(const std::vector<QPolygon> &rings, QColor fill, const Pen &pen, FillRule rule);
    void beginRecord(quint16 function);
    void endRecord();
    void put16(quint16 value);
    void put32(quint32 value);
    void putColor(QColor color);
    int createObject();
    void deleteObject(int index);

    qint16 m_left, m_top, m_right, m_bottom;
    quint16 m_unitsPerInch;
    QByteArray m_records;
    qsizetype m_recordStart = -1;
    quint32 m_maxRecordWords = 0;

    // The writer keeps the same slot bookkeeping a player does, so indices stay right.
    std::vector<bool> m_slots;
    int m_nullPen = -1;
    int m_brushSlot = -1;
    QRgb m_brush = 0;
    int m_penSlot = -1;
    Pen m_pen;
    int m_fillMode = 0;
};
