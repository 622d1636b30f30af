/*
 * Checks JpegPicture against JPEGs made in memory. Loading is expected to read the headers, give
 * the size and refuse what the headers already rule out, while the pixels are decoded at the first
 * draw or the first call of image(). Refusals are told by their warning text, which must appear
 * once and not again, so the order of ignoreMessage and failOnWarning matters in these tests.
 * Pixels are compared with known colours or with what libjpeg itself decodes.
 */
#include "fixtures.h"
#include "hostile.h"
#include "jpegpicture.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csetjmp>

using namespace fixtures;

namespace {

QImage quadrants()
{
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    // Squares of 16 pixels line up with the 8 x 8 blocks of a JPEG, so each block holds a single
    // colour and compression hardly shifts it.
    painter.fillRect(0, 0, 16, 16, QColor(220, 30, 30));
    painter.fillRect(16, 0, 16, 16, QColor(30, 200, 40));
    painter.fillRect(0, 16, 16, 16, QColor(20, 40, 210));
    painter.fillRect(16, 16, 16, 16, QColor(250, 250, 250));
    return image;
}

// Busy colours, so that every decoder setting leaves a trace in the pixels.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run. Only red is random; green and blue are
    // ramps that wrap at 256, so column 29 has green 261 & 0xFF = 5.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(int(random.bounded(256)), (x * 9) & 0xFF, (y * 13) & 0xFF));
    return image;
}

struct ReferenceErrors
{
    // Must stay the first member: error_exit gets a pointer to this base and casts it back to the
    // whole structure to reach `jump`.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg straight, with the settings under test, to compare our decoder against.
QImage referenceDecode(const QByteArray &data, J_DCT_METHOD dct, bool fancy)
{
    jpeg_decompress_struct info;
    ReferenceErrors errors;
    info.err = jpeg_std_error(&errors.base);
    // The standard handler would end the whole test program. This one jumps back to the setjmp
    // below, and the caller gets a null image.
    errors.base.error_exit = [](j_common_ptr i) {
        std::longjmp(reinterpret_cast<ReferenceErrors *>(i->err)->jump, 1);
    };
    // On the heap because longjmp runs no destructors. The pointer is set before setjmp and never
    // reassigned, so it is still valid in the error branch, which deletes the image.
    QImage *image = new QImage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        return QImage();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in defaults for these settings, so they have to be set after it and
    // before jpeg_start_decompress, which acts on them.
    info.out_color_space = JCS_RGB;
    info.dct_method = dct;
    info.do_fancy_upsampling = fancy ? TRUE : FALSE;
    jpeg_start_decompress(&info);
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        // scanLine is asked for each row because QImage pads rows to a multiple of four bytes,
        // which a width of 37 at three bytes a pixel would need.
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // QImage shares its pixels by reference count, so this copy keeps them alive when the heap
    // object goes.
    const QImage result = *image;
    delete image;
    return result;
}

// The tolerance holds for each channel by itself, not for their sum.
bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data first fills the
// table of rows for its namesake.
class JpegPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void naturalSizeComesFromTheFrame();
    void decodesToTheExpectedColours();
    void decodesAccurateAndSmoothed();
    void decodesOnFirstDrawOnly();
    void damagedDataStaysUnpainted();
    void unusableHeaders_data();
    void unusableHeaders();
    void limits_data();
    void limits();
    void segmentsLibjpegSkipsAreDropped();
};

void JpegPictureTest::naturalSizeComesFromTheFrame()
{
    // A recorded 300 x 72 DPI must not change the size.
    const auto picture = JpegPicture::fromData(
        encodeJpeg(noise(37, 21), {.densityX = 300, .densityY = 72}), "fixture");
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), QSize(37, 21));
}

void JpegPictureTest::decodesToTheExpectedColours()
{
    const auto picture = JpegPicture::fromData(encodeJpeg(quadrants()), "fixture");
    QVERIFY(picture);
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        picture->draw(painter, QPoint(4, 6));
    }
    // The picture's corner is at (4, 6), so each point is written as that offset plus a place
    // inside one quadrant. The two outermost corners further down get a wider tolerance.
    QVERIFY(near(canvas.pixelColor(4 + 7, 6 + 7), QColor(220, 30, 30), 4));
    QVERIFY(near(canvas.pixelColor(4 + 24, 6 + 7), QColor(30, 200, 40), 4));
    QVERIFY(near(canvas.pixelColor(4 + 7, 6 + 24), QColor(20, 40, 210), 4));
    QVERIFY(near(canvas.pixelColor(4 + 24, 6 + 24), QColor(250, 250, 250), 4));
    QVERIFY(near(canvas.pixelColor(4, 6), QColor(220, 30, 30), 8));
    QVERIFY(near(canvas.pixelColor(4 + 31, 6 + 31), QColor(250, 250, 250), 8));
    // Opaque over exactly its rectangle.
    QCOMPARE(canvas.pixelColor(3, 20), QColor(Qt::black));
    // The first column past the right edge: 4 + 32 = 36. The checks around it do the same for the
    // other three sides, so a picture shifted or scaled by one pixel fails.
    QCOMPARE(canvas.pixelColor(4 + 32, 20), QColor(Qt::black));
    QCOMPARE(canvas.pixelColor(20, 6 + 32), QColor(Qt::black));
    QCOMPARE(canvas.pixelColor(20, 5), QColor(Qt::black));
}

void JpegPictureTest::decodesAccurateAndSmoothed()
{
    // Sampling of 2, 2 halves the chroma both ways, which gives the upsampler something to smooth.
    // At 1, 1 the fancy setting would change nothing and the second check below would fail.
    const QByteArray data = encodeJpeg(noise(48, 40), {.quality = 60, .hSample = 2, .vSample = 2});
    const QImage wanted = referenceDecode(data, JDCT_ISLOW, true);
    // The fixture tells the settings apart, or this test would prove nothing.
    QVERIFY(wanted != referenceDecode(data, JDCT_IFAST, true));
    QVERIFY(wanted != referenceDecode(data, JDCT_ISLOW, false));

    const auto picture = JpegPicture::fromData(data, "fixture");
    QVERIFY(picture);
    QCOMPARE(picture->image().format(), QImage::Format_RGB32);
    // Comparing images takes in their format too, so the RGB888 reference is converted first. The
    // match must be exact, without tolerance.
    QCOMPARE(picture->image(), wanted.convertToFormat(QImage::Format_RGB32));
}

void JpegPictureTest::decodesOnFirstDrawOnly()
{
    // The counter is shared by all pictures and earlier tests have raised it, so only differences
    // from this value mean anything.
    const int before = JpegPicture::decodeCount();
    const auto first = JpegPicture::fromData(encodeJpeg(quadrants()), "first");
    const auto second = JpegPicture::fromData(encodeJpeg(noise(20, 20)), "second");
    QVERIFY(first && second);
    QCOMPARE(JpegPicture::decodeCount(), before);

    QImage canvas(40, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    first->draw(painter, QPoint(0, 0));
    QCOMPARE(JpegPicture::decodeCount(), before + 1);
    // A different position still uses the pixels decoded for the first draw.
    first->draw(painter, QPoint(3, 3));
    QCOMPARE(JpegPicture::decodeCount(), before + 1);
    second->draw(painter, QPoint(0, 0));
    QCOMPARE(JpegPicture::decodeCount(), before + 2);
}

void JpegPictureTest::damagedDataStaysUnpainted()
{
    // The header survives, the scan is cut short: loads, then fails on the first draw.
    const QByteArray whole = encodeJpeg(noise(64, 64));
    const auto picture = JpegPicture::fromData(whole.left(whole.size() / 2), "fixture");
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), QSize(64, 64));

    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    // An expected message that never comes fails the test, so this also proves that the warning is
    // given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^fixture: .*not drawn$"));
    picture->draw(painter, QPoint(0, 0));
    // Set only after the first draw, since from here on any warning is a failure.
    QTest::failOnWarning(QRegularExpression(".*")); // said once, not at every paint
    picture->draw(painter, QPoint(0, 0));
    painter.end();
    // Asking for the image after the failed draw must give null without another warning, as
    // failOnWarning still holds.
    QVERIFY(picture->image().isNull());
    // The points near the top lie where the surviving half of the scan has data, so painting a
    // partly decoded picture would show there.
    for (QPoint p : {QPoint(0, 0), QPoint(32, 10), QPoint(63, 63)})
        QCOMPARE(canvas.pixelColor(p), QColor(Qt::magenta));
}

void JpegPictureTest::unusableHeaders_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = encodeJpeg(quadrants());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("start marker only") << good.left(2);
    // The start marker and the JFIF segment take 20 bytes, so byte 40 falls inside the first
    // quantization table, well before the frame.
    QTest::newRow("cut before the frame header") << good.left(40);
    QByteArray notJpeg = good;
    // Writing detaches the copy, so `good` stays intact for the row that follows.
    notJpeg[1] = 'x';
    QTest::newRow("no start marker") << notJpeg;
    QTest::newRow("a byte before the start marker") << QByteArray(1, '\xF9') + good;
}

void JpegPictureTest::unusableHeaders()
{
    QFETCH(QByteArray, data);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^fixture: .*not drawn$"));
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(!JpegPicture::fromData(data, "fixture"));
    // Read a block at a time, the same bytes are refused too.
    QBuffer file;
    file.setData(data);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each ignoreMessage accounts for one message only, so the second load needs its own;
    // failOnWarning would otherwise catch it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^fixture: .*not drawn$"));
    QVERIFY(!JpegPicture::fromDevice(file, "fixture"));
}

QImage plain(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    return image;
}

// A row fills at most one of the two refusal columns. Both empty means that the picture must load
// and decode in full.
void JpegPictureTest::limits_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("refusedAtLoad"); // what the header is refused for, if it is
    QTest::addColumn<QString>("refusedAtDraw"); // what decoding stops at, if it does

    QTest::newRow("largest frame") << encodeJpeg(plain(2048, 2048)) << "" << "";
    // 4096 x 1024 has exactly as many pixels as 2048 x 2048, 4,194,304, so this row tries the
    // width limit and the area limit together. The next two each break one of them: 4097 x 16 is
    // tiny but too wide, and 2049 x 2048 is 2048 pixels too many.
    QTest::newRow("widest frame") << encodeJpeg(plain(4096, 1024)) << "" << "";
    QTest::newRow("too wide") << encodeJpeg(plain(4097, 16)) << "picture too large" << "";
    QTest::newRow("too many pixels") << encodeJpeg(plain(2049, 2048)) << "picture too large" << "";

    QTest::newRow("500 scans") << hostile::manyScans(64, 64, 500, true) << "" << "";
    // Refused at the draw and not at the load: the header does not tell how many scans follow, so
    // they are counted while decoding.
    QTest::newRow("501 scans") << hostile::manyScans(64, 64, 501, true) << "" << "too many scans";
    // 1400 x 1400 pixels may take 85 scans.
    QTest::newRow("scans for the size") << hostile::manyScans(1400, 1400, 86, true) << ""
                                        << "too many scans for its size";
    // Progressive 4:4:4 keeps 2 bytes a sample of coefficients: 11.8 MB here, 25 MB below.
    QTest::newRow("progressive within memory") << hostile::manyScans(1400, 1400, 10, false) << "" << "";
    // Ten scans only, so that the coefficient memory and not the number of scans is what stops it.
    QTest::newRow("progressive beyond memory") << hostile::manyScans(2048, 2048, 10, false) << ""
                                               << "needs more memory than a picture may take";

    // Arithmetic-coded noise: 1.9 MB at 800 x 800, 2.5 MB at 900 x 900; Huffman-coded, 17 MB.
    QTest::newRow("arithmetic within the limit") << hostile::denseArithmetic(800, 0) << "" << "";
    QTest::newRow("arithmetic beyond the limit")
        << hostile::denseArithmetic(900, 0) << "too much arithmetic-coded data to decode quickly" << "";
    fixtures::JpegOptions full;
    full.quality = 100;
    // Far more data than the arithmetic-coded row above, yet accepted, as that limit does not
    // apply to Huffman coding.
    QTest::newRow("Huffman-coded noise") << encodeJpeg(hostile::noise(2048, 2048), full) << "" << "";
    const QByteArray small = encodeJpeg(plain(64, 64));
    // The file as a whole is 4096 bytes over maxDataBytes, or a few less, but nearly all of it is
    // comment segments, which do not count.
    QTest::newRow("comments are not kept")
        << hostile::padded(small, JpegPicture::maxDataBytes + 4096) << "" << "";
    // The zeros go between the scan data and the two-byte end marker. They belong to no segment
    // that could be dropped, so they count in full and push the total past maxDataBytes.
    QTest::newRow("more kept than a picture needs")
        << small.left(small.size() - 2) + QByteArray(JpegPicture::maxDataBytes, '\0') + small.right(2)
        << "more data than a picture needs" << "";
}

// Read from a file, comments and application segments are left behind, but the JFIF and Adobe
// segments, cut to what the decoder reads of them, are kept: they tell it how colours are coded.
void JpegPictureTest::segmentsLibjpegSkipsAreDropped()
{
    // Three components coded as RGB, which only the Adobe segment's transform of 0 says.
    QImage red(16, 16, QImage::Format_RGB888);
    red.fill(QColor(250, 10, 10));
    fixtures::JpegOptions options;
    options.quality = 100;
    options.codedAsRgb = true;
    QByteArray rgb = fixtures::encodeJpeg(red, options);
    // Makes sure the encoder wrote the segment on which the rest of the test depends.
    QVERIFY(rgb.contains("Adobe"));
    // Components named 1, 2, 3, as YCbCr ones are, in the frame and in the scan: now only the
    // Adobe segment says RGB.
    const qsizetype frame = rgb.indexOf("\xFF\xC0"), scan = rgb.indexOf("\xFF\xDA");
    // indexOf gives -1 when a marker is not found; the writes below would then land in the wrong
    // place.
    QVERIFY(frame > 0 && scan > frame);
    for (int c = 0; c < 3; ++c) {
        // Ten bytes precede the first component in the frame: marker 2, length 2, precision 1,
        // height 2, width 2, count 1. Each component then takes three, its name first. In the scan
        // it is five bytes (marker, length, count) and two for each. Both places must agree, as
        // the scan refers to components by name.
        rgb[frame + 10 + 3 * c] = char(1 + c);
        rgb[scan + 5 + 2 * c] = char(1 + c);
    }

    // Padded before its Adobe segment with another one, a comment, and an EXIF segment, and after
    // its end with junk.
    QByteArray padded = rgb;
    // Segment lengths count their own two bytes but not the marker: 8 is 2 + 6 for the EXIF one, 5
    // is 2 + 3 for the comment. The literals are split because a hex escape would otherwise
    // swallow the E or the abc, and sizes are given because of the zero bytes inside.
    padded.insert(2, QByteArray("\xFF\xE1\x00\x08" "Exif\x00\x00", 10) + QByteArray("\xFF\xFE\x00\x05" "abc", 7));
    padded.append(QByteArray(1000, '\x55'));
    QTest::failOnWarning(QRegularExpression(".*"));
    const auto plainPicture = JpegPicture::fromData(rgb, "fixture");
    QBuffer file;
    file.setData(padded);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Goes through fromDevice, the path that leaves segments out while reading, whereas the plain
    // picture comes from fromData.
    const auto paddedPicture = JpegPicture::fromDevice(file, "fixture");
    QVERIFY(plainPicture && paddedPicture);
    QCOMPARE(paddedPicture->image(), plainPicture->image());
    // Red, as coded: read as YCbCr it would be a pale green.
    QVERIFY(qRed(plainPicture->image().pixel(8, 8)) > 240);
    QVERIFY(qGreen(plainPicture->image().pixel(8, 8)) < 20);
}

void JpegPictureTest::limits()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, refusedAtLoad);
    QFETCH(QString, refusedAtDraw);
    if (!refusedAtLoad.isEmpty()) {
        // The reason is escaped and the pattern anchored at both ends, so the whole message has to
        // match, not just part of it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^fixture: " + QRegularExpression::escape(refusedAtLoad) + "; the picture is not drawn$"));
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!JpegPicture::fromData(data, "fixture"));
        return;
    }
    const auto picture = JpegPicture::fromData(data, "fixture");
    QVERIFY(picture);
    if (refusedAtDraw.isEmpty()) {
        QTest::failOnWarning(QRegularExpression(".*"));
        // image() decodes without a draw, so a refusal that comes only with decoding would show
        // here.
        QCOMPARE(picture->image().size(), picture->naturalSize());
        return;
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
        "^fixture: " + QRegularExpression::escape(refusedAtDraw) + "; the picture is not drawn$"));
    // The first call decodes, fails and gives the expected warning. The second, with warnings now
    // forbidden, shows that the failure is remembered and not reported again.
    QVERIFY(picture->image().isNull());
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(picture->image().isNull());
}

QTEST_MAIN(JpegPictureTest)
#include "jpegpicture_test.moc"
