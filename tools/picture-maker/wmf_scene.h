#pragma once

#include "wmf_recorder.h"

#include <QPolygon>
#include <QSize>

namespace wmf {

// One metafile picture: its drawing in metafile units, inside the box (0, 0) to `box`.
struct MetafilePicture {
    QString name; // the picture box, also the file name without ".wmf"
    QSize box;
    quint16 unitsPerInch;
    Drawing drawing;
};

// What a metafile record holds: integer rings in units, one colour.
struct FlatShape {
    std::vector<QPolygon> rings;
    QColor colour;
    bool winding;
};

// Natural size in pixels at 96 pixels per inch, rounded as the picture boxes round.
QSize naturalSize(const MetafilePicture &picture);

// Rings clipped to the box, simplified to what shows at natural size, specks dropped.
std::vector<FlatShape> flatten(const MetafilePicture &picture);

std::vector<MetafilePicture> composeMetafilePictures();

} // namespace wmf
