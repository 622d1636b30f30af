/*
 * Builds metafile records and whole JPEG streams in memory. Records come out as little-endian byte
 * arrays that can be joined or put into a finished file, and the patching helpers edit such a file
 * in place at fixed offsets that assume a 22-byte placeable header in front. encodeJpeg runs
 * libjpeg over an image with the settings in JpegOptions.
 */
#pragma once

// Small builders for hand-made picture fixtures.

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

enum : quint16 {
    EndOfFile = 0x0000,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    CreateBrushIndirect = 0x02FC,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    Polygon = 0x0324,
    PolyPolygon = 0x0538,
    Escape = 0x0626,
};

// One record with the size its parameters give, or `words` when set.
inline QByteArray record(quint16 function, std::initializer_list<quint16> params = {},
                         quint32 words = 0)
{
    QByteArray out(6 + 2 * qsizetype(params.size()), '\0');
    // Sizes count 16-bit words, header included: four parameters give 3 + 4 = 7 words, 14 bytes. A
    // `words` of 0 means "work it out", so a size of zero cannot be asked for.
    qToLittleEndian<quint32>(words ? words : quint32(3 + params.size()), out.data());
    qToLittleEndian<quint16>(function, out.data() + 4);
    int at = 6;
    for (quint16 p : params) {
        qToLittleEndian<quint16>(p, out.data() + at);
        at += 2;
    }
    return out;
}

inline QByteArray solidBrush(QRgb rgb)
{
    // Red fills the low byte and green the high byte of one word, blue the next: 0x12, 0x34, 0x56
    // becomes 0x3412, 0x0056.
    return record(CreateBrushIndirect,
                  {0, quint16(qRed(rgb) | qGreen(rgb) << 8), quint16(qBlue(rgb)), 0});
}

inline QByteArray rectangle(qint16 left, qint16 top, qint16 right, qint16 bottom)
{
    return record(Polygon, {4, quint16(left), quint16(top), quint16(right), quint16(top),
                            quint16(right), quint16(bottom), quint16(left), quint16(bottom)});
}

inline void setObjectCount(QByteArray &file, quint16 count)
{
    // Lies beyond the 20 bytes that the checksum covers, so fixChecksum need not follow.
    qToLittleEndian<quint16>(count, file.data() + 22 + 10);
}

// Puts `records` just before the end-of-file record of a complete file.
inline QByteArray insertBeforeEnd(QByteArray file, const QByteArray &records)
{
    // The end record is three words without parameters, hence 6 bytes; it must be the last thing
    // in the file.
    file.insert(file.size() - 6, records);
    return file;
}

inline void fixChecksum(QByteArray &file)
{
    // XOR of the first ten words, stored in the eleventh. Run it after the last change to those 20
    // bytes.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(file.constData() + 2 * i);
    qToLittleEndian<quint16>(sum, file.data() + 20);
}

struct JpegOptions
{
    int quality = 95;
    int hSample = 1, vSample = 1; // luma sampling; 2, 2 is 4:2:0
    int densityX = 0, densityY = 0;
    bool arithmetic = false;
    int restartInterval = 0; // in MCUs; 0: none
    std::vector<jpeg_scan_info> scans = {}; // a progressive script; none: one baseline scan
    bool codedAsRgb = false; // components kept as R, G, B, which only an Adobe segment says
};

inline QByteArray encodeJpeg(const QImage &source, JpegOptions options = {})
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space and resets the other settings, so the options are applied after it.
    jpeg_set_defaults(&info);
    if (options.codedAsRgb)
        jpeg_set_colorspace(&info, JCS_RGB); // writes an Adobe segment, transform 0
    jpeg_set_quality(&info, options.quality, TRUE);
    // Only the first component is changed, and after jpeg_set_colorspace, which sets the sampling
    // factors anew.
    info.comp_info[0].h_samp_factor = options.hSample;
    info.comp_info[0].v_samp_factor = options.vSample;
    if (options.densityX) {
        info.write_JFIF_header = TRUE;
        info.density_unit = 1;
        info.X_density = UINT16(options.densityX);
        info.Y_density = UINT16(options.densityY);
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.restart_interval = static_cast<unsigned int>(options.restartInterval);
    if (!options.scans.empty()) {
        info.scan_info = options.scans.data();
        info.num_scans = int(options.scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    // jpeg_mem_dest allocated this with malloc and leaves it to the caller; `out` already holds
    // its own copy.
    std::free(buffer);
    return out;
}

} // namespace fixtures
