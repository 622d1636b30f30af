/*
 * Encodes an image as JPEG in memory with libjpeg, then writes the bytes to a file. writeJpeg
 * converts the pixels, calls encode and owns the buffer it gets back. libjpeg reports fatal errors
 * through a callback that must not return, so onError jumps back into encode, which turns the jump
 * into a false result and a message.
 */
#include "jpeg_writer.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    // Must stay the first member: onError casts the pointer to it back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->escape, 1);
}

// Encodes into memory; kept apart from writeJpeg so that no Qt object lives across setjmp.
bool encode(const QImage &rgb, unsigned char **buffer, unsigned long *size, char *message)
{
    jpeg_compress_struct cinfo {};
    ErrorManager errors {};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Returns 0 when first called and 1 when onError jumps here. It comes before
    // jpeg_create_compress because that call can already fail.
    if (setjmp(errors.escape)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // As the caller passes a null buffer, libjpeg allocates one with malloc and enlarges it when
    // needed.
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    // Density units stay 0 with a 1:1 aspect: the readers ignore resolution anyway.
    cinfo.density_unit = 0;
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched singly because QImage pads them to four bytes: 141 pixels take 423
        // bytes but occupy 424.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool writeJpeg(const QImage &image, const QString &path, QString *error)
{
    // Three bytes per pixel in R, G, B order, as encode declares to libjpeg.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = encode(rgb, &buffer, &size, message);
    QByteArray data;
    if (encoded)
        data = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    if (!encoded) {
        *error = QStringLiteral("cannot encode %1: %2").arg(path, QString::fromLocal8Bit(message));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
