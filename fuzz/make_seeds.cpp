// Writes the fuzzers' seed inputs: metafiles from our writer (plus records it never emits) and
// small JPEGs from libjpeg. Usage: make_seeds <fuzz/seeds folder>
// With --large it writes instead the seeds that reach the readers' limits (megabytes, so they are
// made where the fuzzers run rather than committed).
#include "hostile.h"
#include "jpegpicture.h"
#include "metafilepicture.h"
#include "metafilewriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Ends the whole run with status 1 at a file that cannot be opened or takes fewer bytes than
// given; files already written stay. The folder must exist, since QFile creates none.
void save(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Five points, the last repeating the first. QPolygon puts the far corner at x + w and y + h, so
// rect(10, 10, 40, 40) runs from 10 to 50 both ways.
QPolygon rect(int x, int y, int w, int h)
{
    return QPolygon(QRect(x, y, w, h), true);
}

// The size field counts 16-bit words, including its own two and the function's one, hence the 3: a
// record with one parameter has size 4 and takes 8 bytes.
QByteArray record(quint16 function, std::initializer_list<quint16> params)
{
    QByteArray out(6 + 2 * qsizetype(params.size()), '\0');
    qToLittleEndian<quint32>(quint32(3 + params.size()), out.data());
    qToLittleEndian<quint16>(function, out.data() + 4);
    int at = 6;
    for (quint16 p : params) {
        qToLittleEndian<quint16>(p, out.data() + at);
        at += 2;
    }
    return out;
}

// Records the writer never emits, appended before the end record; the object table grows to fit.
QByteArray withExtraRecords(QByteArray file, const QByteArray &records, quint16 objects)
{
    // The last 6 bytes are the end record. It is taken off and written anew after the additions,
    // because a reader stops at it.
    file.chop(6);
    file.append(records);
    file.append(record(0x0000, {}));
    // The object count lies 10 bytes into the standard header, which follows the 22 bytes of the
    // placeable one.
    qToLittleEndian<quint16>(objects, file.data() + 22 + 10);
    return file;
}

// For colour, the sampling factors go to the brightness channel while the other two stay at 1 x 1:
// 2, 2 halves the colour resolution both ways (4:2:0), 2, 1 only across (4:2:2). Gray ignores
// them. `restart` is the number of coded units (MCUs) between restart markers, 0 for none.
QByteArray jpeg(const QImage &source, bool gray, int hSample, int vSample, bool progressive,
                int restart)
{
    const QImage image = source.convertToFormat(gray ? QImage::Format_Grayscale8
                                                     : QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc() and may replace it as the output
    // grows. Pointer and size are final only after jpeg_finish_compress(), and destroying the
    // compressor leaves the buffer to be freed here.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they overwrite the sampling,
    // the scans and the restart interval, so those are set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    if (!gray) {
        info.comp_info[0].h_samp_factor = hSample;
        info.comp_info[0].v_samp_factor = vSample;
    }
    if (progressive)
        jpeg_simple_progression(&info);
    info.restart_interval = JDIMENSION(restart);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are handed over one at a time because QImage pads them to a multiple of 4 bytes.
        // libjpeg only reads the row, though its type is not const.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

// A rectangle after `count` copies of `filler`, so that the limit the filler reaches is met first.
QByteArray pile(const QByteArray &filler, int count)
{
    QByteArray records;
    records.reserve(filler.size() * count + 32);
    for (int i = 0; i < count; ++i)
        records += filler;
    MetafileWriter w(0, 0, 200, 100, 96);
    w.addShape({rect(10, 10, 40, 40)}, Qt::red);
    QByteArray file = w.finish();
    // Goes in ahead of the 6-byte end record. The polygon's parameters are its point count, then x
    // and y in turn: a square from 60 to 90.
    file.insert(file.size() - 6, records + record(0x0324, {4, 60, 60, 90, 60, 90, 90, 60, 90}));
    return file;
}

void writeLarge(const QDir &seeds)
{
    const QString wmf = seeds.filePath("metafile/%1.wmf");
    // A record of no parameters the reader does not know, skipped: 6 bytes a record.
    save(wmf.arg("records_cap"), pile(record(0x0035, {}), MetafilePicture::maxRecords));
    QByteArray ring(6 + 2 + 4 * 32767, '\0'); // a polygon of 32,767 points at the origin
    // 6 bytes of header, 2 of point count and 4 for each point make 131,076 bytes, or 65,538
    // words, more than 16 bits could hold.
    qToLittleEndian<quint32>(quint32(ring.size() / 2), ring.data());
    qToLittleEndian<quint16>(0x0324, ring.data() + 4);
    qToLittleEndian<quint16>(32767, ring.data() + 6);
    // The division rounds down, so one copy more takes the total past the limit: a limit of
    // 100,000 would give 3 + 1 copies, 131,068 points.
    save(wmf.arg("points_cap"), pile(ring, MetafilePicture::maxPoints / 32767 + 1));
    save(wmf.arg("zigzag"), hostile::zigzagPolygons(800, 600, 2, 32767, true));
    save(wmf.arg("hatched"), hostile::hatchedRectangles(345, 369, 20'000));
    save(wmf.arg("two_point"), hostile::twoPointPolygons(345, 369, 50'000));
    for (const int pen : {2, 3, 5})
        save(wmf.arg("wide_rings_%1").arg(pen), hostile::wideRings(800, 600, 4, 50'000, pen));
    save(wmf.arg("dotted_zigzags"), hostile::dottedZigzags(800, 600, 66, 1000));

    const QString jpg = seeds.filePath("jpeg/%1.jpg");
    save(jpg.arg("scans_cap"), hostile::manyScans(256, 256, JpegPicture::maxScans + 100, true));
    // Small enough for the decoder's memory, too many scans for its size.
    save(jpg.arg("scans_for_size"), hostile::manyScans(1400, 1400, 100, true));
    save(jpg.arg("memory_cap"), hostile::manyScans(2048, 2048, 10, false));
    // The divisors keep each channel within a byte: x / 8 and y / 8 end at 255, (x ^ y) / 16 at
    // 127.
    QImage largest(2048, 2048, QImage::Format_RGB32);
    for (int y = 0; y < largest.height(); ++y)
        for (int x = 0; x < largest.width(); ++x)
            largest.setPixel(x, y, qRgb(x / 8, y / 8, (x ^ y) / 16));
    save(jpg.arg("largest"), jpeg(largest, false, 2, 2, false, 0));
    // Arithmetic-coded noise on each side of the limit, in one scan and in 34.
    save(jpg.arg("arithmetic_within"), hostile::denseArithmetic(800, 0));
    save(jpg.arg("arithmetic_beyond"), hostile::denseArithmetic(1000, 1));
    save(jpg.arg("arithmetic_scans"), hostile::progressiveNoise(1150, true));
    save(jpg.arg("padded"), hostile::padded(jpeg(largest, false, 2, 2, false, 0), 2 << 20));
}

} // namespace

int main(int argc, char **argv)
{
    // The option counts only after the folder. A large run writes none of the small seeds, so
    // having both sets takes two runs.
    const bool large = argc == 3 && QByteArray(argv[2]) == "--large";
    if (argc != 2 && !large) {
        std::fprintf(stderr, "usage: make_seeds <seeds folder> [--large]\n");
        return 2;
    }
    const QDir seeds(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(seeds.filePath("metafile"));
    QDir().mkpath(seeds.filePath("jpeg"));
    if (large) {
        writeLarge(seeds);
        return 0;
    }
    const QString wmf = seeds.filePath("metafile/%1.wmf");

    {
        MetafileWriter w(0, 0, 100, 60, 1000);
        w.addShape({QPolygon({QPoint(0, 0), QPoint(100, 30), QPoint(10, 60)})}, Qt::red);
        save(wmf.arg("triangle"), w.finish());
    }
    {
        // The rectangles span x from -20 to 60 and from 100 to 180, so this seed carries negative
        // coordinates.
        MetafileWriter w(-20, 10, 180, 110, 576);
        w.addShape({rect(-20, 10, 80, 100)}, QColor(0, 128, 0));
        w.addShape({rect(100, 10, 80, 100)}, QColor(0, 0, 200), Qt::black, 4);
        save(wmf.arg("two_shapes"), w.finish());
    }
    {
        // Three nested squares running the same way round: under Alternate the band between the
        // second and third is a hole and the innermost is filled again, where Winding would fill
        // everything.
        MetafileWriter w(0, 0, 400, 400, 606);
        w.addShape({rect(0, 0, 400, 400), rect(100, 100, 200, 200), rect(150, 150, 100, 100)},
                   QColor(200, 160, 0), MetafileWriter::FillRule::Alternate);
        w.addShape({rect(20, 20, 50, 50), rect(30, 30, 10, 10)}, Qt::white, Qt::red, 0);
        save(wmf.arg("rings"), w.finish());
    }
    {
        // Every third triangle from the first uses Alternate, the others Winding. All corners stay
        // within 0 to 1000.
        MetafileWriter w(0, 0, 1000, 1000, 1000);
        for (int i = 0; i < 40; ++i)
            w.addShape({QPolygon({QPoint(i * 20, 0), QPoint(1000, i * 25), QPoint(500, 1000 - i * 5)})},
                       QColor::fromHsv((i * 37) % 360, 200, 220),
                       i % 3 ? MetafileWriter::FillRule::Winding : MetafileWriter::FillRule::Alternate);
        save(wmf.arg("many"), w.finish());
    }
    {
        MetafileWriter w(0, 0, 300, 200, 1000);
        w.addShape({rect(10, 10, 100, 100)}, Qt::cyan);
        QByteArray extra;
        extra += record(0x0626, {0x000F, 4, 0x4142, 0x4344});           // escape: skipped
        extra += record(0x0201, {0x00FF, 0x0000});                        // background colour
        // A new object takes the lowest free slot, so the order of these creations decides the
        // indexes selected below: brush 3 and pen 4 follow the font. Dropping the font would shift
        // both.
        extra += record(0x02FB, {12, 0, 0, 0, 400, 0, 0, 0});            // a font takes a slot
        extra += record(0x02FC, {2, 0x00FF, 0x0000, 4});                 // hatched brush
        extra += record(0x012D, {3});
        extra += record(0x020B, {50, 50});                                // window moved
        extra += record(0x020C, {100, 150});
        extra += record(0x02FA, {2, 3, 0, 0x8000, 0x0080});              // dotted pen
        extra += record(0x012D, {4});
        extra += record(0x0324, {3, 50, 50, 200, 50, 50, 150});
        extra += record(0x01F0, {2});
        save(wmf.arg("odd_records"), withExtraRecords(w.finish(), extra, 6));
    }

    // At 4:2:0 the coded units are 16 x 16, so 40 x 24 leaves partly filled ones at the right and
    // bottom. The blue value can pass 255, where qRgb() keeps the low 8 bits: 55 * 8 = 440 becomes
    // 184.
    QImage image(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 10, (x ^ y) * 8));
    const QString jpg = seeds.filePath("jpeg/%1.jpg");
    save(jpg.arg("baseline_420"), jpeg(image, false, 2, 2, false, 0));
    save(jpg.arg("baseline_444"), jpeg(image, false, 1, 1, false, 0));
    save(jpg.arg("progressive_422"), jpeg(image, false, 2, 1, true, 0));
    // A restart marker after every unit, of which there are 3 x 2 here.
    save(jpg.arg("restarts"), jpeg(image, false, 2, 2, false, 1));
    save(jpg.arg("gray"), jpeg(image, true, 1, 1, false, 0));
    // The same noise coded both ways, and padded with comments and application segments.
    fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    arithmetic.restartInterval = 2;
    save(jpg.arg("arithmetic"), fixtures::encodeJpeg(hostile::noise(48, 32), arithmetic));
    save(jpg.arg("arithmetic_progressive"), hostile::progressiveNoise(32, true));
    QByteArray segments = jpeg(image, false, 2, 2, false, 0);
    // Both segments go in right after the 2-byte start marker, so the one inserted last comes
    // first. The explicit sizes are needed because the data holds zero bytes, and the literals are
    // split so that the letters A and E are not read as more hex digits. Each length field counts
    // itself but not the marker: 14 of 16 bytes, 8 of 10.
    segments.insert(2, QByteArray("\xFF\xEE\x00\x0E" "Adobe\x00\x64\x00\x00\x00\x00\x01", 16));
    segments.insert(2, QByteArray("\xFF\xE1\x00\x08" "Exif\x00\x00", 10));
    save(jpg.arg("padded"), hostile::padded(segments, segments.size() + 300));

    // Pens outlined at a ratio above 1: long rings, and dotted zig-zags.
    save(wmf.arg("wide_rings"), hostile::wideRings(200, 100, 4, 600, 3));
    save(wmf.arg("dotted_zigzags"), hostile::dottedZigzags(200, 100, 3, 200));
    return 0;
}
