// Metafile reader and player on untrusted bytes: parse, then replay into a small image.
#include "metafilepicture.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silent), true);
    Q_UNUSED(quiet);

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The last byte picks a screen density, so sizing is exercised beyond 96.
    const int dpi = size > 0 ? 48 + data[size - 1] : 96;
    const auto picture = MetafilePicture::fromData(bytes, dpi);
    if (!picture)
        return 0;
    QImage target(48, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    picture->draw(painter, QPoint(-2, -3));
    return 0;
}
