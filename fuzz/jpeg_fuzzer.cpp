// Our JPEG path on untrusted bytes: header read, then a full decode.
#include "jpegpicture.h"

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
    const auto picture = JpegPicture::fromData(bytes);
    if (!picture)
        return 0;
    // Every frame the reader accepts is decoded: its limits are what keeps a run short.
    const QImage &pixels = picture->image();
    if (!pixels.isNull() && pixels.size() != picture->naturalSize())
        __builtin_trap();
    return 0;
}
