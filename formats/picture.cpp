/*
 * Chooses a picture reader by the leading bytes of the data, using the name only for messages, and
 * returns null with a warning when neither signature matches.
 */
#include "picture.h"

#include "jpegpicture.h"
#include "metafilepicture.h"

Picture::~Picture() = default;

std::unique_ptr<Picture> loadPicture(const QByteArray &data, const QString &name, int logicalDpiY)
{
    if (data.startsWith("\xFF\xD8"))
        return JpegPicture::fromData(data, name);
    if (data.startsWith("\xD7\xCD\xC6\x9A"))
        return MetafilePicture::fromData(data, logicalDpiY, name);
    qWarning("%s: neither a JPEG nor a placeable metafile; the picture is not drawn",
             qPrintable(name));
    return nullptr;
}
