#pragma once

#include "picture.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

// A JPEG picture decoded by libjpeg: the header is read at load, the pixels on first draw.
class JpegPicture : public Picture
{
public:
    // Larger frames are refused at load: a picture is shown at its natural size cut to its box,
    // and no box is wider or taller than a 4K screen. The pixel count keeps the decoded picture
    // at 16 MB even at 4 bytes a pixel.
    static constexpr int maxSide = 4096;
    static constexpr qint64 maxPixels = 2048LL * 2048;
    // Each scan of a progressive file passes over the whole picture again; libjpeg-turbo's own
    // fuzzers stop at 500 scans. The work is bounded by scans times pixels as well (a plain
    // progressive file has about 10 scans), which holds decoding to a fraction of a second.
    static constexpr int maxScans = 500;
    static constexpr qint64 maxScanPixels = 40 * maxPixels;
    // libjpeg's own working memory, mostly the coefficients a progressive file is decoded into
    // (2 bytes a sample: a 2048 x 2048 picture fits when its colour is subsampled, 4:2:0).
    static constexpr long maxDecoderMemory = 16L * 1024 * 1024;

    // The bytes kept of a file, without its comments and application segments: a sound picture
    // of the largest frame needs 17 MB at most (noise at quality 100, full colour), and with the
    // decoded pixels and the decoder's memory beside them the whole stays within 64 MB.
    static constexpr qsizetype maxDataBytes = 20LL * 1024 * 1024;
    // Arithmetic decoding costs about 140 ns for each byte of coded data here, twelve times what
    // Huffman decoding costs, whatever the scans (noise of the largest frame, 12.6 MB in one scan,
    // took 1.8 s; the same noise Huffman-coded, 17 MB, 0.13 s). A file with more arithmetic-coded
    // data than this, about 0.3 s of it, is refused: the program's pictures are baseline, and an
    // arithmetic-coded photo of the largest frame at quality 90 stays under it.
    static constexpr qsizetype maxArithmeticBytes = 2LL * 1024 * 1024;

    // nullptr after one line on stderr when the header is unusable; `name` labels messages.
    static std::unique_ptr<JpegPicture> fromData(const QByteArray &data,
                                                 const QString &name = QString());
    // The same read from a device a block at a time, so that a file padded with comments is
    // never held whole. fromData() leaves out what libjpeg skips only from data beyond
    // maxArithmeticBytes, where it may count. Built into quizpicturefiles (picturefile.cpp): the
    // program's pictures are built in, only the tests and the fuzzers read files.
    static std::unique_ptr<JpegPicture> fromDevice(QIODevice &device, const QString &name);

    QSize naturalSize() const override { return m_size; }
    void draw(QPainter &painter, const QPoint &topLeft) const override;

    // The decoded pixels, 24-bit colour kept as RGB32, decoding them on the first call; null when
    // the data is damaged.
    const QImage &image() const;

    // How many decodes have run in this process, so tests can see when decoding happens.
    static int decodeCount();

private:
    JpegPicture() = default;
    static std::unique_ptr<JpegPicture> fromKept(const QByteArray &kept, const QString &name);
    // What of the device's JPEG data libjpeg reads; false, with the reason in `why`
    // (JMSG_LENGTH_MAX bytes), when more is kept than any picture needs.
    static bool keptBytes(QIODevice &device, QByteArray *kept, char *why);

    mutable QByteArray m_data; // dropped once decoded
    QString m_name;
    QSize m_size;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};
