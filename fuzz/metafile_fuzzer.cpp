// Metafile reader and player on untrusted bytes: parse, then replay as a picture box would.
#include "budget.h"
#include "metafilecopy.h"
#include "metafilepicture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silent), true);
    Q_UNUSED(quiet);
    const Budget budget;

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The last byte picks a screen density, so sizing is exercised beyond 96, and a device pixel
    // ratio, the densest first, which a seed's end record picks.
    const int dpi = size > 0 ? 48 + data[size - 1] : 96;
    const double ratio = std::array{2.0, 1.25, 1.5, 1.0}[size > 0 ? data[size - 1] & 3 : 0];
    const auto picture = MetafilePicture::fromData(bytes, dpi);
    // Read from a file a record at a time, the same picture.
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const auto copied = MetafilePicture::fromData(metafileRecordsRead(file), dpi);
    if (!picture != !copied)
        __builtin_trap();
    if (!picture)
        return 0;
    if (picture->shapeCount() != copied->shapeCount() || picture->damage() != copied->damage()
        || picture->drawingWork() != copied->drawingWork() || picture->naturalSize() != copied->naturalSize())
        __builtin_trap();
    // As a picture box draws it: into a box of 800 x 600, or less where the picture is smaller,
    // at the screen's resolution, so that drawing costs what it would cost there.
    const QSize box = picture->naturalSize().boundedTo(QSize(800, 600));
    QImage target(box * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    picture->draw(painter, QPoint(0, 0));
    return 0;
}
