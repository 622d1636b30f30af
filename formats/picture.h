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

// Reads the whole file (a Qt resource path or a plain path) and picks the reader by content.
// Returns nullptr after one line on stderr when the header is unusable. `logicalDpiY` sizes
// metafiles (96 gives the designed sizes).
std::unique_ptr<Picture> loadPicture(const QString &path, int logicalDpiY);
// The same for a picture already in memory; `name` labels the messages.
std::unique_ptr<Picture> loadPicture(const QByteArray &data, const QString &name, int logicalDpiY);
