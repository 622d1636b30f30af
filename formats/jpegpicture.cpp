#include "jpegpicture.h"

#include "imagebands.h"

#include <QPainter>

#include <atomic>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

std::atomic<int> decodes{0};

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failed(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    if (errors->base.msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(errors->message, JMSG_LENGTH_MAX, "needs more memory than a picture may take");
    else
        errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings leave grey or garbled pixels behind, so they count as damage too.
void message(j_common_ptr info, int level)
{
    if (level < 0)
        failed(info);
}

void quiet(j_common_ptr) {}

struct ScanWatch
{
    jpeg_progress_mgr base;
    qint64 pixels;
};

[[noreturn]] void refuse(j_common_ptr info, const char *why)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    std::snprintf(errors->message, JMSG_LENGTH_MAX, "%s", why);
    std::longjmp(errors->jump, 1);
}

// Called as the decoder reads each part of a scan.
void watchScans(j_common_ptr info)
{
    const int scan = reinterpret_cast<j_decompress_ptr>(info)->input_scan_number;
    if (scan > JpegPicture::maxScans)
        refuse(info, "too many scans");
    if (qint64(scan) * reinterpret_cast<ScanWatch *>(info->progress)->pixels > JpegPicture::maxScanPixels)
        refuse(info, "too many scans for its size");
}

void useOurErrors(jpeg_decompress_struct &info, ErrorManager &errors)
{
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failed;
    errors.base.emit_message = message;
    errors.base.output_message = quiet;
    errors.message[0] = '\0';
    info.mem = nullptr;
    info.progress = nullptr;
}

// Only after setjmp: creating the decoder and an empty source can already fail.
void start(jpeg_decompress_struct &info, const QByteArray &data)
{
    jpeg_create_decompress(&info);
    // Beyond it libjpeg asks for a backing store, which this build has not, and fails.
    info.mem->max_memory_to_use = JpegPicture::maxDecoderMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
}

// No C++ object with a destructor lives in the frames a longjmp leaves, and what the caller
// needs after a failure is reached through pointers.
bool readHeader(const QByteArray &data, QSize *size, char *why)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    useOurErrors(info, errors);
    if (setjmp(errors.jump)) {
        std::snprintf(why, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    start(info, data);
    jpeg_read_header(&info, TRUE);
    const bool convertible = info.jpeg_color_space == JCS_GRAYSCALE
        || info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB;
    const qint64 pixels = qint64(info.image_width) * info.image_height;
    *size = QSize(int(info.image_width), int(info.image_height));
    jpeg_destroy_decompress(&info);
    if (!convertible) {
        std::snprintf(why, JMSG_LENGTH_MAX, "colour space cannot be shown as RGB");
        return false;
    }
    if (info.image_width > JDIMENSION(JpegPicture::maxSide) || info.image_height > JDIMENSION(JpegPicture::maxSide)
        || pixels > JpegPicture::maxPixels) {
        std::snprintf(why, JMSG_LENGTH_MAX, "picture too large");
        return false;
    }
    return true;
}

bool decode(const QByteArray &data, QImage *image, char *why)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    useOurErrors(info, errors);
    if (setjmp(errors.jump)) {
        std::snprintf(why, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    ScanWatch watch{{watchScans, 0, 0, 0, 0}, qint64(image->width()) * image->height()};
    start(info, data);
    info.progress = &watch.base;
    jpeg_read_header(&info, TRUE);
    // Straight into the layout Qt copies to the screen as it is; 24-bit pixels would be converted
    // at every paint.
    info.out_color_space = JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.scale_num = 1;
    info.scale_denom = 1;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || int(info.output_width) != image->width()
        || int(info.output_height) != image->height()) {
        std::snprintf(why, JMSG_LENGTH_MAX, "decoded size differs from the header");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::unique_ptr<JpegPicture> JpegPicture::fromData(const QByteArray &data, const QString &name)
{
    QSize size;
    char why[JMSG_LENGTH_MAX] = {};
    const QString label = name.isEmpty() ? QStringLiteral("JPEG picture") : name;
    if (!readHeader(data, &size, why)) {
        qWarning("%s: %s; the picture is not drawn", qPrintable(label), why);
        return nullptr;
    }
    std::unique_ptr<JpegPicture> picture(new JpegPicture);
    picture->m_data = data;
    picture->m_name = label;
    picture->m_size = size;
    return picture;
}

const QImage &JpegPicture::image() const
{
    if (!m_decoded) {
        m_decoded = true;
        ++decodes;
        QImage image(m_size, QImage::Format_RGB32);
        char why[JMSG_LENGTH_MAX] = {};
        if (image.isNull()) {
            qWarning("%s: no memory for the pixels; the picture is not drawn", qPrintable(m_name));
        } else if (decode(m_data, &image, why)) {
            m_image = std::move(image);
            m_data = QByteArray(); // the pixels are all that is needed from now on
        } else {
            qWarning("%s: %s; the picture is not drawn", qPrintable(m_name), why);
        }
    }
    return m_image;
}

void JpegPicture::draw(QPainter &painter, const QPoint &topLeft) const
{
    const QImage &pixels = image();
    if (!pixels.isNull())
        drawImageInBands(painter, topLeft, pixels, pixels.rect());
}

int JpegPicture::decodeCount()
{
    return decodes.load();
}
