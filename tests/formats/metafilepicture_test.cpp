/*
 * Builds small placeable metafiles in memory, loads them through MetafilePicture::fromData and
 * checks what comes out: the warning logged, the natural size, the damage code, the number of
 * shapes and the pixels painted. Most files start from oneShape or a MetafileWriter and are then
 * altered byte by byte or given extra records before the end record. Each test announces the
 * warnings it expects before it loads, since the message checks only see what is logged
 * afterwards. Pictures are painted over a green ground, so a pixel that is still green shows where
 * nothing was drawn.
 */
#include "fixtures.h"
#include "hostile.h"
#include "metafilepicture.h"
#include "metafilewriter.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace fixtures;
using Damage = MetafilePicture::Damage;

// Lets a Damage value be stored in a test data column and fetched back with QFETCH.
Q_DECLARE_METATYPE(Damage)

namespace {

// The four corners run in the same direction for every box given with left < right and top <
// bottom, and the closing edge is implied. fillRules depends on this: two nested boxes wind the
// same way, so the inner one counts twice under the winding rule.
QPolygon box(int left, int top, int right, int bottom)
{
    return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom),
                     QPoint(left, bottom)});
}

// A 200 x 100 unit file at 96 units per inch, which is 200 x 100 pixels at 96 DPI, holding one
// red rectangle: null pen in slot 0, the brush in slot 1, two slots in all.
QByteArray oneShape()
{
    MetafileWriter writer(0, 0, 200, 100, 96);
    writer.addShape({box(10, 10, 50, 50)}, Qt::red);
    return writer.finish();
}

// Overwrites the record's size field, the 32-bit count of 16-bit words in its first four bytes.
// The bytes themselves are neither added nor removed, so the stated size and the real one
// disagree. The record is taken by value, so the caller's copy stays as it was.
QByteArray withSize(QByteArray record, quint32 words)
{
    qToLittleEndian<quint32>(words, record.data());
    return record;
}

// The name given here is the prefix of each logged warning, which is why the expected patterns
// begin with "fixture:". The result is null when the header or the natural size is refused; damage
// in a later record still gives a picture, holding what was read up to there.
std::unique_ptr<MetafilePicture> load(const QByteArray &data, int dpi = 96)
{
    return MetafilePicture::fromData(data, dpi, QStringLiteral("fixture"));
}

// Canvas and position are in logical pixels. The image is allocated at canvas times ratio and told
// its ratio before the painter opens on it, so at ratio 2 a 101 x 101 canvas has 202 x 202 real
// pixels, and pixelColor on the result counts those real pixels.
QImage render(const Picture &picture, QSize canvas, QPoint at, QColor ground = Qt::green,
              qreal ratio = 1.0)
{
    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter painter(&image);
    picture.draw(painter, at);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class MetafilePictureTest : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void naturalSize_data();
    void naturalSize();
    void unusableNaturalSize_data();
    void unusableNaturalSize();
    void drawingBudget_data();
    void drawingBudget();
    void damagedRecords_data();
    void damagedRecords();
    void tooManyRecords();
    void tooManyPoints();
    void unknownRecordsAreSkipped();
    void twoShapesFillTheirRectangle();
    void fillRules_data();
    void fillRules();
    void windowRecordsPlaceTheDrawing();
    void objectTableReusesTheLowestSlot();
    void penOutlinesTheShape();
    void longOutlinesStrokedInPieces_data();
    void longOutlinesStrokedInPieces();
    void staysSharpAtHighDensity();
};

// Each row spoils one thing in a valid file. The placeable header takes bytes 0 to 21: magic
// number at 0, left, top, right and bottom from 6, units per inch at 14, checksum at 20. The
// metafile header follows at byte 22, with its own size in words at byte 24.
void MetafilePictureTest::header_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("complaint"); // empty when the header is accepted

    const QByteArray good = oneShape();
    QTest::newRow("valid") << good << QString();

    QByteArray magic = good;
    magic[3] = '\x9B';
    // The checksum covers the bytes before it, so it is redone after each change to them.
    // Otherwise the row could be refused for its checksum and not for the field under test.
    fixChecksum(magic);
    QTest::newRow("wrong magic") << magic << "not a placeable metafile";

    QByteArray checksum = good;
    // Flips the lowest bit of the stored checksum and leaves the bytes it covers alone, so the two
    // can no longer agree.
    checksum[20] = char(checksum[20] ^ 0x01);
    QTest::newRow("wrong checksum") << checksum << "wrong placeable header checksum";

    QByteArray zeroUnits = good;
    zeroUnits[14] = zeroUnits[15] = '\0';
    fixChecksum(zeroUnits);
    QTest::newRow("zero units per inch") << zeroUnits << "zero units per inch";

    QByteArray flat = good;
    qToLittleEndian<qint16>(0, flat.data() + 12); // bottom == top
    fixChecksum(flat);
    QTest::newRow("empty bounding box") << flat << "empty bounding box";

    QTest::newRow("empty file") << QByteArray() << "truncated placeable header";
    // The placeable header is 22 bytes long, so this is one byte short. The next row keeps all 22
    // but only 17 of the 18 bytes of the metafile header.
    QTest::newRow("placeable header cut") << good.left(21) << "truncated placeable header";
    QTest::newRow("metafile header cut") << good.left(22 + 17) << "truncated metafile header";

    QByteArray shortHeader = good;
    // Nine words, 18 bytes, is the length of the standard header. The placeable checksum does not
    // reach these bytes, so it needs no repair here.
    qToLittleEndian<quint16>(8, shortHeader.data() + 24);
    QTest::newRow("metafile header under 9 words") << shortHeader << "unusable metafile header";

    QByteArray longHeader = good;
    // 0x7FFF words are 65,534 bytes, far more than this small file holds.
    qToLittleEndian<quint16>(0x7FFF, longHeader.data() + 24);
    QTest::newRow("metafile header past the end") << longHeader << "unusable metafile header";
}

void MetafilePictureTest::header()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, complaint);
    if (!complaint.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^fixture: " + complaint + ".*not drawn$"));
    // An expected message is swallowed before this check sees it, so any other warning fails the
    // row. For an accepted header that means no warning at all. The expected one must also appear,
    // or Qt Test reports a failure.
    QTest::failOnWarning(QRegularExpression(".*"));

    const auto picture = load(data);
    QCOMPARE(picture != nullptr, complaint.isEmpty());
}

// The size is worked out in two steps, each rounded: units to hundredths of a millimetre, then
// those to pixels. For Image24 the width is 1097 * 2540 / 1000 = 2786.38, so 2786, and 2786 * 96 /
// 2540 = 105.30, so 105 pixels.
void MetafilePictureTest::naturalSize_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");  // units
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("unitsPerInch");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("expected");

    // Width and height in units, units per inch, then the expected width and height in pixels at
    // 96 DPI.
    struct Row { const char *name; int w, h, upi, pw, ph; };
    const Row designed[] = {
        {"Image24", 1097, 1941, 1000, 105, 186}, {"Image25", 2184, 3161, 576, 364, 527},
        {"Image26", 1249, 1063, 1000, 120, 102}, {"Image27", 1446, 2139, 1000, 139, 205},
        {"Image28", 958, 1049, 1000, 92, 101},   {"Image29", 864, 937, 1000, 83, 90},
        {"Image30", 1133, 552, 1000, 109, 53},   {"Image31", 2336, 2927, 1000, 224, 281},
        {"Image8", 1297, 2295, 1000, 124, 220},  {"Image9", 721, 1115, 1000, 69, 107},
        {"Image32", 2051, 2117, 1000, 197, 203}, {"Image33", 785, 583, 606, 124, 92},
        {"Image34", 1459, 966, 1000, 140, 93},   {"Image35", 638, 963, 1000, 61, 92},
        {"Image36", 1765, 1389, 1000, 169, 133}, {"Image37", 2188, 2269, 605, 347, 360},
        {"Image38", 2072, 1561, 606, 328, 247},
    };
    for (const Row &r : designed)
        QTest::newRow(r.name) << 0 << 0 << r.w << r.h << r.upi << 96 << QSize(r.pw, r.ph);

    // At 120 DPI, from the hundredths of a millimetre: 2786 x 4930 -> 131.62 x 232.91, and so on.
    QTest::newRow("Image24 at 120") << 0 << 0 << 1097 << 1941 << 1000 << 120 << QSize(132, 233);
    QTest::newRow("Image25 at 120") << 0 << 0 << 2184 << 3161 << 576 << 120 << QSize(455, 659);
    QTest::newRow("Image33 at 120") << 0 << 0 << 785 << 583 << 606 << 120 << QSize(155, 115);
    QTest::newRow("Image37 at 120") << 0 << 0 << 2188 << 2269 << 605 << 120 << QSize(434, 450);

    // Only the size of the bounding box counts, not where it lies.
    QTest::newRow("shifted box") << -500 << 300 << 1097 << 1941 << 1000 << 96 << QSize(105, 186);
    // 47 units: 119.38 -> 119 hundredths -> 4.50 -> 4 pixels; one step would give 4.51 -> 5.
    QTest::newRow("two roundings") << 0 << 0 << 47 << 47 << 1000 << 96 << QSize(4, 4);
    // 25 units: 63.5 -> 64 hundredths, half away from zero; 64 -> 2.42 -> 2 pixels.
    QTest::newRow("half in hundredths") << 0 << 0 << 25 << 25 << 1000 << 96 << QSize(2, 2);
    // 10 units at 2540 per inch: 10 hundredths -> 0.5 pixels at 127 DPI -> 1.
    QTest::newRow("half in pixels") << 0 << 0 << 10 << 10 << 2540 << 127 << QSize(1, 1);
}

void MetafilePictureTest::naturalSize()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, unitsPerInch);
    QFETCH(int, dpi);
    QFETCH(QSize, expected);

    // The header stores edges, not sizes, as signed 16-bit numbers, so left + width and top +
    // height must stay within 32,767 in every row. The box drawn fills the whole frame.
    MetafileWriter writer(qint16(left), qint16(top), qint16(left + width), qint16(top + height),
                          quint16(unitsPerInch));
    writer.addShape({box(left, top, left + width, top + height)}, Qt::blue);
    const auto picture = load(writer.finish(), dpi);
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), expected);
}

// Only the width varies; the height is fixed at 10 units by the test. An empty refusal means that
// the picture must load.
void MetafilePictureTest::unusableNaturalSize_data()
{
    QTest::addColumn<int>("width"); // units
    QTest::addColumn<int>("unitsPerInch");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("refusal");

    // One unit at 1440 per inch: 1.76 hundredths -> 2 -> 0.08 pixels -> 0.
    QTest::newRow("rounds to nothing") << 1 << 1440 << 96 << "natural size rounds to nothing";
    // 14 units at 1440 per inch are 24.69 hundredths, so 25, and 25 * 96 / 2540 = 0.94 rounds to 1
    // pixel. The fixed height of 10 units gives 18 hundredths and 0.68, so it also rounds to 1.
    QTest::newRow("rounds to one pixel") << 14 << 1440 << 96 << "";
    // 2000 units at 1000 per inch, 2e9 DPI: 4e9 pixels, negative once narrowed to 32 bits.
    QTest::newRow("wraps in 32 bits") << 2000 << 1000 << 2'000'000'000 << "natural size too large";
    // With units per inch equal to the DPI, one unit is one pixel and the width comes out at
    // exactly maxSide. One more DPI in the next row makes it larger by 1/96, which takes it over
    // the limit.
    QTest::newRow("largest side") << MetafilePicture::maxSide << 96 << 96 << "";
    QTest::newRow("side too large") << MetafilePicture::maxSide << 96 << 97 << "natural size too large";
}

void MetafilePictureTest::unusableNaturalSize()
{
    QFETCH(int, width);
    QFETCH(int, unitsPerInch);
    QFETCH(int, dpi);
    QFETCH(QString, refusal);

    MetafileWriter writer(0, 0, qint16(width), 10, quint16(unitsPerInch));
    writer.addShape({box(0, 0, width, 10)}, Qt::blue);
    // The refusal is escaped because it is literal text inside a pattern. The anchors at both ends
    // make the row fail if the reason differs or more text is logged with it.
    if (!refusal.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^fixture: " + QRegularExpression::escape(refusal) + "; the picture is not drawn$"));
    QTest::failOnWarning(QRegularExpression(".*"));
    const auto picture = load(writer.finish(), dpi);
    QCOMPARE(!picture, !refusal.isEmpty());
    if (picture)
        QVERIFY(picture->naturalSize().width() >= 1 && picture->naturalSize().width() <= MetafilePicture::maxSide);
}

// These files are well formed but costly to paint. What they test is the limit on estimated work,
// which grows with the edges crossed on each pixel row, the area covered and the pen's width, and
// not only with the number of points.
void MetafilePictureTest::drawingBudget_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kept"); // 0: no shape kept, 1: some; -1: within the budget, all kept

    using namespace hostile;
    // One zig-zag whose 350 edges all cross every line of 800 x 600: just within the budget.
    QTest::newRow("350-point zig-zag") << zigzagPolygons(800, 600, 1, 350, false) << -1;
    // Estimated line by line, 360 points go just over it: the quick bound tried first must not
    // let it through.
    QTest::newRow("360-point zig-zag") << zigzagPolygons(800, 600, 1, 360, false) << 0;
    // Well past the limit, while the 350 and 360 point rows lie close on either side of it. As the
    // only shape in its file is refused, nothing is left to draw.
    QTest::newRow("600-point zig-zag") << zigzagPolygons(800, 600, 1, 600, false) << 0;
    // Each zig-zag has fewer edges than the 350 that fit, so the first one is accepted. It is
    // their sum that goes over, which shows that the work is added up across shapes.
    QTest::newRow("three 300-point zig-zags") << zigzagPolygons(800, 600, 3, 300, false) << 1;
    QTest::newRow("outlined zig-zag") << zigzagPolygons(800, 600, 1, 32767, true) << 0;
    // Hatching is slow per pixel: about a hundred covers of 345 x 369 at most.
    QTest::newRow("hatched rectangles") << hatchedRectangles(345, 369, 1000) << 1;
    QTest::newRow("random shape") << randomShape(345, 369, 100'000) << 0;
    QTest::newRow("two-point polygons") << twoPointPolygons(345, 369, 5000) << 1;
    QTest::newRow("tiny triangles") << tinyTriangles(800, 600, 20'000) << -1;

    Metafile wide(800, 600);
    wide.brush(1); // hollow: only the pen draws
    // 60 pixels wide, at 32 units to the pixel. Its 200 points are fewer than the 350 that pass
    // above and nothing is filled, so here it is the stroke that must be counted as too much.
    wide.pen(60 * 32);
    wide.polygon(zigzag(wide, 200));
    QTest::newRow("wide pen") << wide.finish() << 0;
}

void MetafilePictureTest::drawingBudget()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kept);
    if (kept >= 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^fixture: too much to draw; the rest of the picture is not drawn$"));
    QTest::failOnWarning(QRegularExpression(".*"));
    const auto picture = load(file);
    QVERIFY(picture);
    QCOMPARE(picture->damage(), kept >= 0 ? Damage::TooMuchDrawing : Damage::None);
    // Both 1 and -1 ask for at least one shape; only 0 asks for none. Going over the budget still
    // yields a picture, even an empty one, and not a null pointer.
    QCOMPARE(picture->shapeCount() > 0, kept != 0);
    QVERIFY(picture->drawingWork() <= MetafilePicture::maxDrawingWork);
    // What is kept is drawn.
    const QImage image = render(*picture, picture->naturalSize(), QPoint(0, 0), Qt::green);
    // The scan stops at the first pixel that is no longer green. This ties the shape count to real
    // output: kept shapes leave a mark, and a picture with no shapes leaves the ground untouched.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y) != QColor(Qt::green);
    QCOMPARE(drawn, kept != 0);
}

// Each row inserts one bad record, or cuts the file short, after the red rectangle of oneShape.
// The two slots of its object table are both taken, which the rows on selecting, deleting and
// creating objects rely on.
void MetafilePictureTest::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Damage>("damage");

    const QByteArray base = oneShape();
    // What follows the bad record must never be drawn.
    const QByteArray after = rectangle(60, 60, 90, 90);
    auto bad = [&](const char *name, const QByteArray &records, Damage damage) {
        QTest::newRow(name) << insertBeforeEnd(base, records + after) << damage;
    };
    const QByteArray mapMode = record(SetMapMode, {8});

    // The smallest record is 3 words: two for the size and one for the function. A size of 0 would
    // also leave a reader standing on the same record for ever.
    bad("record of 0 words", withSize(mapMode, 0), Damage::ShortRecord);
    bad("record of 2 words", withSize(mapMode, 2), Damage::ShortRecord);
    bad("record past the end", withSize(mapMode, 4096), Damage::PastEnd);
    // 0x80000000 words are 2^32 bytes, which wraps to 0 in 32 bits and would then seem to fit. The
    // size must be compared without such a wrap.
    bad("size doubling past 32 bits", withSize(mapMode, 0x80000000u), Damage::PastEnd);
    bad("largest size", withSize(mapMode, 0xFFFFFFFFu), Damage::PastEnd);
    bad("polygon without count", record(Polygon), Damage::ShortParameters);
    // Five points need ten values, but only six follow the count. In the next row the count 0xFFFF
    // reads as -1 when signed, which must not pass as a small number.
    bad("polygon count beyond record", record(Polygon, {5, 0, 0, 10, 0, 10, 10}),
        Damage::ShortParameters);
    bad("negative polygon count", record(Polygon, {0xFFFF, 0, 0, 10, 0, 10, 10}),
        Damage::ShortParameters);
    bad("ring counts beyond record", record(PolyPolygon, {3, 3}), Damage::ShortParameters);
    // Two rings, of 3 and 65,535 points, with only six points given. Added in 16 bits, or with the
    // second count read as -1, the total would be 2 and seem to fit.
    bad("ring points beyond record",
        record(PolyPolygon, {2, 3, 0xFFFF, 0, 0, 10, 0, 10, 10, 0, 0, 5, 5, 5, 0}),
        Damage::ShortParameters);
    bad("window extent with one value", record(SetWindowExt, {5}), Damage::ShortParameters);
    bad("brush without colour", record(CreateBrushIndirect, {0}), Damage::ShortParameters);
    bad("select without index", record(SelectObject), Damage::ShortParameters);
    // The table has slots 0 and 1, so 2 is the first index outside it.
    bad("select outside table", record(SelectObject, {2}), Damage::BadObjectIndex);
    bad("select at largest index", record(SelectObject, {0xFFFF}), Damage::BadObjectIndex);
    bad("delete outside table", record(DeleteObject, {7}), Damage::BadObjectIndex);
    // Deleting slot 1 is valid in itself; the damage comes from the second record, which names a
    // slot that is now empty.
    bad("select deleted slot", record(DeleteObject, {1}) + record(SelectObject, {1}),
        Damage::EmptyObjectSlot);
    bad("delete twice", record(DeleteObject, {1}) + record(DeleteObject, {1}),
        Damage::EmptyObjectSlot);
    bad("create into full table", solidBrush(qRgb(0, 0, 255)), Damage::ObjectTableFull);
    // A font takes up a slot like any other object, although no text is drawn here. Were it
    // skipped without taking one, later objects would get the wrong indices.
    bad("font into full table", record(CreateFontIndirect, {12, 0, 0, 0, 400}),
        Damage::ObjectTableFull);
    // The height comes first in the record: 100 high and 0 wide. A zero extent would mean dividing
    // by zero when units are mapped to pixels.
    bad("zero window width", record(SetWindowExt, {100, 0}), Damage::ZeroWindowExtent);
    bad("zero window height", record(SetWindowExt, {0, 200}), Damage::ZeroWindowExtent);

    QByteArray noEnd = insertBeforeEnd(base, after);
    // The end record is 3 words, so 6 bytes. The row below then removes the added rectangle too,
    // which leaves the base file with no end record.
    noEnd.chop(6);
    QTest::newRow("no end record") << noEnd.chopped(after.size()) << Damage::NoEndRecord;
    QTest::newRow("cut inside the end record") << base.chopped(3) << Damage::PastEnd;
    // Removes the end record and the last 5 bytes of the rectangle. The polygon's stated size then
    // runs past the data, so it must be dropped whole and not drawn from the points that remain.
    QTest::newRow("cut inside a polygon")
        << insertBeforeEnd(base, after).chopped(6 + 5) << Damage::PastEnd;
}

void MetafilePictureTest::damagedRecords()
{
    QFETCH(QByteArray, data);
    QFETCH(Damage, damage);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^fixture: .*rest of the picture"));

    const auto picture = load(data);
    QVERIFY(picture);
    QCOMPARE(picture->damage(), damage);
    // Only the rectangle from oneShape counts. A second shape would mean that reading went on
    // after the damage.
    QCOMPARE(picture->shapeCount(), 1);

    // What was read before the damage is still drawn; nothing after it.
    const QImage image = render(*picture, QSize(200, 100), QPoint(0, 0));
    QCOMPARE(image.pixelColor(30, 30), QColor(Qt::red));
    QCOMPARE(image.pixelColor(75, 75), QColor(Qt::green));
}

// The filler alone uses up the whole allowance, and the file's own records come on top, so the
// limit is reached before the second rectangle. The filler draws nothing and is valid, so no other
// damage can come first.
void MetafilePictureTest::tooManyRecords()
{
    QByteArray filler;
    const QByteArray mapMode = record(SetMapMode, {8});
    filler.reserve(mapMode.size() * MetafilePicture::maxRecords);
    for (int i = 0; i < MetafilePicture::maxRecords; ++i)
        filler += mapMode;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too many records"));
    const auto picture = load(insertBeforeEnd(oneShape(), filler + rectangle(60, 60, 90, 90)));
    QVERIFY(picture);
    QCOMPARE(picture->damage(), Damage::TooManyRecords);
    QCOMPARE(picture->shapeCount(), 1);
}

void MetafilePictureTest::tooManyPoints()
{
    // Rings of the largest count a polygon record holds; the first shape has 4 points.
    const int perRing = 32767;
    // Six bytes of size and function, two of count and four for each point: 131,076 bytes, or
    // 65,538 words, which is why the size field has to be 32 bits wide. The points stay zero, so
    // each ring is a single spot that covers no area.
    QByteArray ring(6 + 2 + 4 * perRing, '\0');
    qToLittleEndian<quint32>(quint32(ring.size() / 2), ring.data());
    qToLittleEndian<quint16>(Polygon, ring.data() + 4);
    qToLittleEndian<quint16>(quint16(perRing), ring.data() + 6);
    // The number of whole rings that fit after the 4 points already used. With a limit of 100,000,
    // for instance, 99,996 / 32,767 gives 3. The ring that would cross the limit is dropped whole,
    // hence 1 + fitting shapes in the end.
    const int fitting = (MetafilePicture::maxPoints - 4) / perRing;
    QByteArray rings;
    for (int i = 0; i < fitting + 5; ++i)
        rings += ring;

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too many points"));
    const auto picture = load(insertBeforeEnd(oneShape(), rings));
    QVERIFY(picture);
    QCOMPARE(picture->damage(), Damage::TooManyPoints);
    QCOMPARE(picture->shapeCount(), 1 + fitting);
}

void MetafilePictureTest::unknownRecordsAreSkipped()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    // Skipping must move on by each record's stated size and leave the drawing state alone. The
    // last rectangle proves both: it is found, and it still gets the red brush selected before the
    // odd records.
    const QByteArray odd = record(Escape, {0x000F, 4, 0x4142, 0x4344}) // an escape is never run
        + record(0x0999, {1, 2, 3}) + record(0x0201, {0x00FF, 0}) + rectangle(60, 60, 90, 90);
    const auto picture = load(insertBeforeEnd(oneShape(), odd));
    QVERIFY(picture);
    QCOMPARE(picture->damage(), Damage::None);
    QCOMPARE(picture->shapeCount(), 2);
    QCOMPARE(render(*picture, QSize(200, 100), QPoint(0, 0)).pixelColor(75, 75),
             QColor(Qt::red));
}

void MetafilePictureTest::twoShapesFillTheirRectangle()
{
    // 200 x 100 pixels: the window covers columns 0..199 and rows 0..99, and nothing more.
    MetafileWriter writer(0, 0, 200, 100, 96);
    writer.addShape({box(0, 0, 80, 100)}, Qt::red);
    writer.addShape({box(120, 0, 200, 100)}, Qt::blue);
    const auto picture = load(writer.finish());
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), QSize(200, 100));

    // An offset of 7, 5 on a 220 x 120 canvas leaves a margin on all four sides, so paint that
    // strays outside the picture shows up. The helper below takes picture coordinates: pixel(-1,
    // 50) reads image pixel 6, 55.
    const QPoint at(7, 5);
    const QImage image = render(*picture, QSize(220, 120), at);
    auto pixel = [&](int x, int y) { return image.pixelColor(at + QPoint(x, y)); };
    const QColor ground(Qt::green);

    QCOMPARE(pixel(40, 50), QColor(Qt::red));
    QCOMPARE(pixel(160, 50), QColor(Qt::blue));
    QCOMPARE(pixel(100, 50), ground); // the gap shows what lies beneath
    QCOMPARE(pixel(1, 1), QColor(Qt::red));
    QCOMPARE(pixel(198, 98), QColor(Qt::blue));

    // The right and bottom edges fall on the last column and row, none beyond.
    QVERIFY(pixel(199, 50) != ground);
    QVERIFY(pixel(199, 50).blue() > 100);
    QVERIFY(pixel(160, 99) != ground);
    QCOMPARE(pixel(200, 50), ground);
    QCOMPARE(pixel(160, 100), ground);
    QVERIFY(pixel(0, 50) != ground);
    QCOMPARE(pixel(-1, 50), ground);
    QCOMPARE(pixel(40, -1), ground);
}

void MetafilePictureTest::fillRules_data()
{
    QTest::addColumn<MetafileWriter::FillRule>("rule");
    QTest::addColumn<bool>("holeFilled");
    QTest::newRow("alternate") << MetafileWriter::FillRule::Alternate << false;
    QTest::newRow("winding") << MetafileWriter::FillRule::Winding << true;
}

// The point 100, 50 lies inside both rings, so its winding number is 2: even, so open under the
// alternate rule, but not zero, so filled under the winding rule. The point 20, 50 lies in the
// outer ring only and is red under both.
void MetafilePictureTest::fillRules()
{
    QFETCH(MetafileWriter::FillRule, rule);
    QFETCH(bool, holeFilled);
    // Two rings of the same direction: only the even-odd rule leaves the inner one open.
    MetafileWriter writer(0, 0, 200, 100, 96);
    writer.addShape({box(0, 0, 200, 100), box(50, 25, 150, 75)}, Qt::red, rule);
    const auto picture = load(writer.finish());
    QVERIFY(picture);
    const QImage image = render(*picture, QSize(200, 100), QPoint(0, 0));
    QCOMPARE(image.pixelColor(20, 50), QColor(Qt::red));
    QCOMPARE(image.pixelColor(100, 50), holeFilled ? QColor(Qt::red) : QColor(Qt::green));
}

void MetafilePictureTest::windowRecordsPlaceTheDrawing()
{
    // The header frames 200 x 100 units, but the window says x 1000..1020, y 2000..2010, given
    // y first as the format orders them: the shape must land in the left half, top half.
    QByteArray file = oneShape();
    // 20 x 10 units now spread over 200 x 100 pixels, 10 pixels to the unit. The rectangle
    // therefore covers 0 to 100 across and 0 to 50 down, and the three pixels checked lie 5 pixels
    // to either side of its edges.
    file = insertBeforeEnd(file, record(SetWindowOrg, {2000, 1000}) + record(SetWindowExt, {10, 20})
                                     + rectangle(1000, 2000, 1010, 2005));
    const auto picture = load(file);
    QVERIFY(picture);
    QCOMPARE(picture->damage(), Damage::None);
    const QImage image = render(*picture, QSize(200, 100), QPoint(0, 0));
    QCOMPARE(image.pixelColor(95, 45), QColor(Qt::red));
    QCOMPARE(image.pixelColor(105, 45), QColor(Qt::green));
    QCOMPARE(image.pixelColor(95, 55), QColor(Qt::green));
}

void MetafilePictureTest::objectTableReusesTheLowestSlot()
{
    // Slots: 0 null pen, 1 red, 2 blue, 3 yellow. Freeing 2, then 1, the next brush must take 1
    // and the one after it 2, whatever order they were freed in.
    QByteArray file = oneShape();
    // Two more slots are needed before the first new brush; with the original two, creating it
    // would end in ObjectTableFull.
    setObjectCount(file, 4);
    file = insertBeforeEnd(file, solidBrush(qRgb(0, 0, 255)) + solidBrush(qRgb(255, 255, 0))
                                     + record(SelectObject, {3}) + rectangle(10, 60, 40, 90)
                                     + record(DeleteObject, {2}) + record(DeleteObject, {1})
                                     + solidBrush(qRgb(0, 255, 255)) + solidBrush(qRgb(255, 0, 255))
                                     + record(SelectObject, {1}) + rectangle(60, 60, 90, 90)
                                     + record(SelectObject, {2}) + rectangle(110, 60, 140, 90));
    const auto picture = load(file);
    QVERIFY(picture);
    QCOMPARE(picture->damage(), Damage::None);
    const QImage image = render(*picture, QSize(200, 100), QPoint(0, 0));
    QCOMPARE(image.pixelColor(25, 75), QColor(Qt::yellow));
    // A table that handed slots out in the order they were freed would put cyan in 2 and magenta
    // in 1, and these two colours would be swapped.
    QCOMPARE(image.pixelColor(75, 75), QColor(Qt::cyan));
    QCOMPARE(image.pixelColor(125, 75), QColor(Qt::magenta));
}

void MetafilePictureTest::penOutlinesTheShape()
{
    MetafileWriter writer(0, 0, 200, 100, 96);
    // One unit is one pixel here, so the pen of 6 reaches 3 pixels to each side of the edge: the
    // top line covers about 17 to 23, which takes in row 20 and leaves row 15 green.
    writer.addShape({box(20, 20, 180, 80)}, Qt::red, Qt::blue, 6);
    writer.addShape({box(0, 90, 10, 100)}, Qt::red); // back to the null pen
    const auto picture = load(writer.finish());
    QVERIFY(picture);
    const QImage image = render(*picture, QSize(200, 100), QPoint(0, 0));
    QCOMPARE(image.pixelColor(100, 20), QColor(Qt::blue)); // on the top edge
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::red));
    QCOMPARE(image.pixelColor(100, 15), QColor(Qt::green)); // beyond half the pen's width
    QCOMPARE(image.pixelColor(5, 95), QColor(Qt::red));     // no blue outline here
    // Sits on the top edge of the second shape, where a blue pen left selected from the first
    // shape would show.
    QCOMPARE(image.pixelColor(5, 90).blue(), 0);
}

void MetafilePictureTest::longOutlinesStrokedInPieces_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("style"); // the format's pen style
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wavy"); // 6 pixels in and out at every corner

    // Beyond 512 edges, or 1,024 dashes, the outline is stroked in pieces.
    QTest::newRow("solid, 400 corners, whole") << 400 << 0 << false << 3 << true;
    QTest::newRow("solid, 2000 corners") << 2000 << 0 << false << 3 << true;
    QTest::newRow("solid, 2000 corners, filled") << 2000 << 0 << true << 3 << true;
    QTest::newRow("dotted, 400 corners, whole") << 400 << 2 << false << 3 << false;
    QTest::newRow("dotted, 2000 corners") << 2000 << 2 << false << 3 << false;
    QTest::newRow("dash-dot, 2000 corners") << 2000 << 3 << false << 3 << false;
    // 24,000 pixels of line, 8,000 dots: edges cut where a piece ends.
    QTest::newRow("dotted, 8000 dots") << 2000 << 2 << false << 1 << true;
}

// In pieces, the pen covers what the painter's own stroke of the whole ring covers, and its
// dashes run on from one piece to the next.
void MetafilePictureTest::longOutlinesStrokedInPieces()
{
    QFETCH(int, points);
    QFETCH(int, style);
    QFETCH(bool, filled);
    QFETCH(int, width);
    QFETCH(bool, wavy);

    // A ring round the middle of 300 x 300 pixels, in 1/32 pixel units.
    hostile::Metafile file(300, 300);
    file.brush(filled ? 0 : 1);
    // The format counts pen styles from 0 for solid, and Qt from 1, so the comparison below adds
    // 1: dotted is 2 here and Qt::DotLine, 3, there.
    file.pen(quint16(width * 32), quint16(style));
    std::vector<QPoint> ring;
    QPolygonF shown;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * M_PI * i / points;
        const double radius = 32 * (120 + (wavy ? 6 * (i % 2) : 0));
        ring.emplace_back(int(150 * 32 + radius * std::cos(angle)),
                          int(150 * 32 + radius * std::sin(angle)));
        // Built from the point already cut to whole units, not from the exact circle. Both
        // drawings thus use the same corners, and differences in rounding cannot show up as
        // differing pixels.
        shown << QPointF(ring.back()) / 32;
    }
    file.polygon(ring);
    const auto picture = load(file.finish());
    QVERIFY(picture);

    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = render(*picture, QSize(300, 300), QPoint(0, 0), Qt::green, ratio);
        QImage expected(image.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::green);
        {
            QPainter painter(&expected);
            // Colours, caps and joins must equal those that hostile::Metafile and the picture use,
            // because the images are compared pixel by pixel with no tolerance.
            painter.setPen(QPen(QColor(0, 0, 128), width, Qt::PenStyle(style + 1), Qt::RoundCap,
                                Qt::RoundJoin));
            painter.setBrush(filled ? QBrush(QColor(0xC0, 0, 0x40)) : QBrush(Qt::NoBrush));
            painter.drawPolygon(shown, Qt::OddEvenFill);
        }
        qsizetype pen = 0, differ = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                pen += expected.pixel(x, y) == qRgb(0, 0, 128);
                differ += expected.pixel(x, y) != image.pixel(x, y);
            }
        }
        // Guards against an empty comparison: two images without any outline would be equal as
        // well.
        QVERIFY(pen > 1000);
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 differ at %3")
                                             .arg(differ).arg(pen).arg(ratio)));
    }
}

void MetafilePictureTest::staysSharpAtHighDensity()
{
    // 1010 units at 960 per inch is 101 pixels; x = 505 maps to 50.5, inside pixel 50 at 1x and
    // on a device-pixel boundary at 2x. Replayed as vectors, the 2x edge falls at 2x precision.
    MetafileWriter writer(0, 0, 1010, 1010, 960);
    writer.addShape({box(0, 0, 505, 1010)}, Qt::red);
    const auto picture = load(writer.finish());
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), QSize(101, 101));

    const QImage single = render(*picture, QSize(101, 101), QPoint(0, 0));
    // Column 50 is cut in half by the edge at 1x, so only its neighbours are checked. At 2x the
    // edge lies at 50.5 * 2 = 101, so column 100 is the last red one and 101 the first green one.
    QCOMPARE(single.pixelColor(49, 50), QColor(Qt::red));
    QCOMPARE(single.pixelColor(51, 50), QColor(Qt::green));

    const QImage twice = render(*picture, QSize(101, 101), QPoint(0, 0), Qt::green, 2.0);
    QCOMPARE(twice.pixelColor(100, 100), QColor(Qt::red));
    QCOMPARE(twice.pixelColor(101, 100), QColor(Qt::green));
    for (int y = 0; y < twice.height(); y += 10) // a hard edge: no blended pixels
        for (int x = 0; x < twice.width(); ++x)
            QVERIFY(twice.pixelColor(x, y) == QColor(Qt::red) || twice.pixelColor(x, y) == QColor(Qt::green));
}

// Supplies main, which creates the application object and runs the slots. The moc output is
// included after it because a class with Q_OBJECT that is defined in a .cpp file has its generated
// code compiled in that same file.
QTEST_MAIN(MetafilePictureTest)
#include "metafilepicture_test.moc"
