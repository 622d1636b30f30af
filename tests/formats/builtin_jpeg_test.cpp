/*
 * Checks each listed JPEG twice, first as raw bytes and then as the picture loadPicture makes of
 * it. frameHeader reads the frame fields straight from the marker segments, without an image
 * decoder. One expected size from the table must match those fields, naturalSize() and the area
 * painted on a canvas.
 */
#include "picturefile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

struct FrameHeader {
    int marker = -1; // the one start-of-frame marker found before the scan
    int sofCount = 0;
    int precision = 0;
    int height = 0;
    int width = 0;
    int components = 0;
};

// Walks the marker segments up to the first scan.
FrameHeader frameHeader(const QByteArray &data)
{
    FrameHeader frame;
    // An index past the end gives -1, so a frame segment cut short fails the comparisons in
    // picture() instead of reading outside the array.
    auto byte = [&](qsizetype i) { return i < data.size() ? int(quint8(data[i])) : -1; };
    // Skips the two-byte start-of-image marker, which picture() has already checked.
    qsizetype at = 2;
    while (at + 4 <= data.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        const int length = byte(at + 2) << 8 | byte(at + 3);
        // Compressed data follows the scan header, so length fields no longer lead from marker to
        // marker.
        if (marker == 0xDA)
            break;
        // C4, C8 and CC lie in the start-of-frame range but mean Huffman tables, a reserved code
        // and arithmetic conditioning.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            ++frame.sofCount;
            frame.marker = marker;
            frame.precision = byte(at + 4);
            // Height comes before width, both high byte first: 0x01 0xC9 is 457.
            frame.height = byte(at + 5) << 8 | byte(at + 6);
            frame.width = byte(at + 7) << 8 | byte(at + 8);
            frame.components = byte(at + 9);
        }
        // The length counts its own two bytes but not the marker's two, hence the extra 2.
        at += 2 + length;
    }
    return frame;
}

} // namespace

class BuiltinJpegTest : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
};

void BuiltinJpegTest::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const struct { const char *name; int width, height; } table[] = {
        {"Image1", 480, 457},  {"Image2", 150, 147},  {"Image11", 141, 150}, {"Image12", 200, 150},
        {"Image13", 150, 150}, {"Image14", 150, 193}, {"Image10", 229, 157}, {"Image3", 250, 324},
        {"Image4", 128, 115},  {"Image15", 86, 128},  {"Image16", 74, 128},  {"Image17", 128, 116},
        {"Image18", 97, 128},  {"Image19", 128, 120}, {"Image5", 400, 266},  {"Image6", 334, 500},
        {"Image20", 220, 173}, {"Image21", 200, 150}, {"Image7", 183, 175},  {"Image22", 201, 166},
        {"Image23", 185, 185},
    };
    for (const auto &row : table)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QSize(row.width, row.height);
}

void BuiltinJpegTest::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = QStringLiteral(PICTURES_DIR "/%1.jpg").arg(name);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = file.readAll();

    QVERIFY(data.startsWith("\xFF\xD8"));
    const FrameHeader frame = frameHeader(data);
    QCOMPARE(frame.sofCount, 1);
    QCOMPARE(frame.marker, 0xC0); // baseline
    QCOMPARE(frame.precision, 8);
    QCOMPARE(frame.components, 3);
    QCOMPARE(QSize(frame.width, frame.height), size);

    const auto picture = loadPicture(path, 96);
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), size);

    // Drawn on a transparent canvas one pixel larger, the picture covers its rectangle fully
    // opaque and stops at its edge.
    QImage canvas(size + QSize(1, 1), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        picture->draw(painter, QPoint(0, 0));
    }
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(canvas.pixel(x, y)) != 255)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not opaque").arg(x).arg(y)));
        }
    }
    // The column just right of the picture and the row just below it must be untouched; for 480 x
    // 457 the probes are (480, 228) and (240, 457).
    QCOMPARE(qAlpha(canvas.pixel(size.width(), size.height() / 2)), 0);
    QCOMPARE(qAlpha(canvas.pixel(size.width() / 2, size.height())), 0);
}

QTEST_MAIN(BuiltinJpegTest)
#include "builtin_jpeg_test.moc"
