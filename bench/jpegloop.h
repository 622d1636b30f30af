#pragma once

#include <QByteArray>

#include <cstdio>
#include <jpeglib.h>
#include <memory>

// What libjpeg-turbo itself does for our decoding (accurate transform, smoothed upsampling, full
// scale) into a fresh buffer of the pixel format our pictures are kept in, with nothing around
// it: the limit our path is held to.
inline std::unique_ptr<unsigned char[]> minimalJpegDecode(const QByteArray &data, J_COLOR_SPACE space)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = space;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * size_t(info.output_components);
    // a fresh buffer, as every decoding needs one
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * info.output_height]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}
