#pragma once

#include <QtGlobal>

// The numbers of the Windows metafile format that both our reader and our writer speak.
namespace MetafileFormat {

enum Record : quint16 {
    EndOfFile = 0x0000,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    CreateBrushIndirect = 0x02FC,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    DibCreatePatternBrush = 0x0142,
    CreateRegion = 0x06FF,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    Polygon = 0x0324,
    PolyPolygon = 0x0538,
};

constexpr quint32 placeableMagic = 0x9AC6CDD7;
constexpr qsizetype placeableHeaderBytes = 22;
constexpr quint16 metaHeaderWords = 9;

} // namespace MetafileFormat
