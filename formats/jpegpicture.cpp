#include "jpegpicture.h"

#include "imagebands.h"

#include <QBuffer>
#include <QIODevice>
#include <QPainter>

#include <atomic>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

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
    const bool arithmetic = info.arith_code;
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
    if (arithmetic && data.size() > JpegPicture::maxArithmeticBytes) {
        std::snprintf(why, JMSG_LENGTH_MAX, "too much arithmetic-coded data to decode quickly");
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

// A device's bytes a block at a time.
class Source
{
public:
    explicit Source(QIODevice &device) : m_device(device) {}

    int get()
    {
        if (m_at == m_end && !fill())
            return -1;
        return m_block[size_t(m_at++)];
    }
    // Moves the bytes before the next 0xFF to `out`; false at the end.
    bool copyRun(QByteArray &out)
    {
        for (;;) {
            if (m_at == m_end && !fill())
                return false;
            const auto *from = m_block + m_at;
            const auto *ff = static_cast<const uchar *>(std::memchr(from, 0xFF, size_t(m_end - m_at)));
            const qsizetype run = ff ? ff - from : m_end - m_at;
            out.append(reinterpret_cast<const char *>(from), run);
            m_at += run;
            if (ff)
                return true;
        }
    }
    void skip(qint64 bytes)
    {
        const qint64 buffered = std::min<qint64>(bytes, m_end - m_at);
        m_at += qsizetype(buffered);
        if (bytes > buffered)
            m_device.skip(bytes - buffered);
    }

private:
    bool fill()
    {
        m_at = 0;
        m_end = std::max<qint64>(0, m_device.read(reinterpret_cast<char *>(m_block), sizeof m_block));
        return m_end > 0;
    }

    QIODevice &m_device;
    uchar m_block[64 * 1024];
    qsizetype m_at = 0, m_end = 0;
};

// The bytes libjpeg reads of a file: comments and application segments, which it skips, are
// dropped, and so is anything after the end; but the JFIF and Adobe segments before the first
// scan, which tell it the colour space (the last one counts), are kept as far as it reads them.
// Whatever does not parse is kept as it is, for libjpeg to judge.
bool copyKept(QIODevice &device, QByteArray *kept, char *why)
{
    Source in(device);
    QByteArray &out = *kept;
    // Untouched, the room costs no memory; grown step by step, the copy would take twice its size.
    if (device.size() > 0)
        out.reserve(qsizetype(std::min<qint64>(device.size(), JpegPicture::maxDataBytes + 1)));
    auto tooMuch = [&] {
        if (out.size() <= JpegPicture::maxDataBytes)
            return false;
        std::snprintf(why, JMSG_LENGTH_MAX, "more data than a picture needs");
        return true;
    };
    auto rest = [&] { // as it is, to the end
        for (int b; (b = in.get()) >= 0;) {
            out.append(char(b));
            if (!in.copyRun(out) || tooMuch())
                break;
        }
        return !tooMuch();
    };
    const int first = in.get(), second = first == 0xFF ? in.get() : -1;
    if (second != 0xD8) {
        // Not a JPEG: kept as it is, for libjpeg to say so.
        for (const int b : {first, second})
            if (b >= 0)
                out.append(char(b));
        return rest();
    }
    out.append("\xFF\xD8", 2);
    bool inScan = false, scanned = false;
    for (;;) {
        if (tooMuch())
            return false;
        if (inScan && !in.copyRun(out))
            return true;
        int b = in.get();
        if (b < 0)
            return true;
        if (b != 0xFF) {
            out.append(char(b)); // stray bytes, which libjpeg warns of
            continue;
        }
        while ((b = in.get()) == 0xFF) {
        }
        if (b < 0) {
            out.append('\xFF');
            return true;
        }
        const auto marker = uchar(b);
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            out.append('\xFF').append(char(marker)); // inside a scan, or standing alone
            continue;
        }
        out.append('\xFF').append(char(marker));
        if (marker == 0xD9)
            return true;
        // A marker ends the scan's coded data where it stands, whatever follows it.
        const bool endsScan = inScan;
        inScan = false;
        const int high = in.get(), low = in.get();
        if (high < 0 || low < 0) {
            if (high >= 0)
                out.append(char(high));
            return true;
        }
        const int length = high << 8 | low;
        if (length < 2) {
            out.append(char(high)).append(char(low));
            return rest();
        }
        const bool application = marker >= 0xE0 && marker <= 0xEF;
        if (marker == 0xFE || application) {
            // libjpeg reads 14 bytes of a JFIF segment and 12 of an Adobe one.
            int keep = 0;
            if (!scanned)
                keep = marker == 0xE0 ? 14 : marker == 0xEE ? 12 : 0;
            keep = std::min(keep, length - 2);
            if (keep == 0) {
                out.chop(2);
                if (endsScan)
                    out.append("\xFF\xFE\x00\x02", 4); // an empty comment in its place
                in.skip(length - 2);
                continue;
            }
            out.append(char((keep + 2) >> 8)).append(char((keep + 2) & 0xFF));
            for (int i = 0; i < keep; ++i) {
                const int byte = in.get();
                if (byte < 0)
                    return true;
                out.append(char(byte));
            }
            in.skip(length - 2 - keep);
            continue;
        }
        out.append(char(high)).append(char(low));
        for (int i = 0; i < length - 2; ++i) {
            const int byte = in.get();
            if (byte < 0)
                return true;
            out.append(char(byte));
        }
        inScan = marker == 0xDA;
        scanned = scanned || inScan;
    }
}

} // namespace

bool JpegPicture::keptBytes(QIODevice &device, QByteArray *kept, char *why)
{
    if (!copyKept(device, kept, why))
        return false;
    if (kept->size() <= maxDataBytes)
        return true;
    std::snprintf(why, JMSG_LENGTH_MAX, "more data than a picture needs");
    return false;
}

std::unique_ptr<JpegPicture> JpegPicture::fromData(const QByteArray &data, const QString &name)
{
    // Below both limits on what is kept, what would be dropped costs nothing worth a pass.
    if (data.size() <= maxArithmeticBytes)
        return fromKept(data, name);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray kept;
    char why[JMSG_LENGTH_MAX] = {};
    if (!keptBytes(buffer, &kept, why)) {
        qWarning("%s: %s; the picture is not drawn",
                 qPrintable(name.isEmpty() ? QStringLiteral("JPEG picture") : name), why);
        return nullptr;
    }
    // Only ever shorter: the same length is the same bytes, and these are shared with the caller.
    return fromKept(kept.size() == data.size() ? data : kept, name);
}

std::unique_ptr<JpegPicture> JpegPicture::fromKept(const QByteArray &kept, const QString &name)
{
    QSize size;
    char why[JMSG_LENGTH_MAX] = {};
    const QString label = name.isEmpty() ? QStringLiteral("JPEG picture") : name;
    if (!readHeader(kept, &size, why)) {
        qWarning("%s: %s; the picture is not drawn", qPrintable(label), why);
        return nullptr;
    }
    std::unique_ptr<JpegPicture> picture(new JpegPicture);
    picture->m_data = kept;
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
