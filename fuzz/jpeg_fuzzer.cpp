// Our JPEG path on untrusted bytes: header read, a full decode, then drawn as a picture box would
// draw it, at a device pixel ratio the input's length picks.
#include "budget.h"
#include "jpegpicture.h"

#include <QBuffer>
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
    const auto picture = JpegPicture::fromData(bytes);
    // Read from a file a block at a time, what libjpeg skips left behind: the same picture.
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const auto kept = JpegPicture::fromDevice(file, QStringLiteral("fuzzed"));
    if (!picture != !kept)
        __builtin_trap();
    if (!picture)
        return 0;
    // Every frame the reader accepts is decoded: its limits are what keeps a run short.
    const QImage &pixels = picture->image();
    if (!pixels.isNull() && pixels.size() != picture->naturalSize())
        __builtin_trap();
    if (kept->image() != pixels)
        __builtin_trap();
    const double ratio = std::array{2.0, 1.25, 1.5, 1.0}[size & 3];
    QImage target(picture->naturalSize().boundedTo(QSize(800, 600)) * ratio,
                  QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    picture->draw(painter, QPoint(0, 0));
    return 0;
}
