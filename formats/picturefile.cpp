#include "picturefile.h"

#include "jpegpicture.h"
#include "metafilecopy.h"
#include "metafilepicture.h"

#include <QFile>

#include <cstdio>
#include <jpeglib.h>

namespace {
// Far above any picture we ship; keeps a stray path from pulling a huge file into memory.
constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;
// Smaller files, every picture we ship among them, are read whole: holding them costs nothing,
// and reading a record at a time would cost more than the parsing.
constexpr qint64 readWholeBytes = 2LL * 1024 * 1024;
}

std::unique_ptr<Picture> loadPicture(const QString &path, int logicalDpiY)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s: cannot be read (%s); the picture is not drawn", qPrintable(path),
                 qPrintable(file.errorString()));
        return nullptr;
    }
    if (file.size() > maxFileBytes) {
        qWarning("%s: file too large; the picture is not drawn", qPrintable(path));
        return nullptr;
    }
    // Larger ones are read a piece at a time, leaving behind what the readers skip: a file padded
    // to the limit is never held whole.
    if (file.size() <= readWholeBytes)
        return loadPicture(file.readAll(), path, logicalDpiY);
    char start[4] = {};
    const qint64 started = file.peek(start, 4);
    if (started >= 2 && start[0] == '\xFF' && start[1] == '\xD8')
        return JpegPicture::fromDevice(file, path);
    if (started == 4 && QByteArray(start, 4) == QByteArray("\xD7\xCD\xC6\x9A", 4))
        return MetafilePicture::fromData(metafileRecordsRead(file), logicalDpiY, path);
    return loadPicture(file.readAll(), path, logicalDpiY);
}

std::unique_ptr<JpegPicture> JpegPicture::fromDevice(QIODevice &device, const QString &name)
{
    QByteArray kept;
    char why[JMSG_LENGTH_MAX] = {};
    if (!keptBytes(device, &kept, why)) {
        qWarning("%s: %s; the picture is not drawn", qPrintable(name), why);
        return nullptr;
    }
    return fromKept(kept, name);
}
