#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

class Picture
{
public:
    virtual ~Picture();
    virtual QSize naturalSize() const = 0;
    // Draws at natural size with its top-left corner at `topLeft`; paints nothing outside
    // the shapes (metafile) or the image rectangle (JPEG).
    virtual void draw(QPainter &painter, const QPoint &topLeft) const = 0;
};

// Picks the reader by content. Returns nullptr after one line on stderr when the header is
// unusable; `name` labels the messages. `logicalDpiY` sizes metafiles (96 gives the designed
// sizes). Reading a file instead is for the tests and tools: picturefile.h.
std::unique_ptr<Picture> loadPicture(const QByteArray &data, const QString &name, int logicalDpiY);
