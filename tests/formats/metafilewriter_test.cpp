/*
 * Feeds shapes to MetafileWriter and checks the bytes that finish() returns. Most tests cut those
 * bytes back into function numbers and parameter words with records() and compare order, counts or
 * values. The test with many colours goes the whole way round instead, reading the file with
 * MetafilePicture and painting it. Offsets into the file count from its start, where 22 bytes of
 * placeable header come before 18 bytes of standard header.
 */
#include "fixtures.h"
#include "metafilepicture.h"
#include "metafilewriter.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace fixtures;

namespace {

// One record without its three leading words: params starts after the 32-bit size and the function
// number.
struct Record
{
    quint16 function;
    QList<quint16> params;
};

// Does no bounds check, so the caller must make sure that two bytes exist at this byte offset.
quint16 word(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// Walks the records after the two headers; fails the test on a malformed size.
QList<Record> records(const QByteArray &file)
{
    QList<Record> out;
    qsizetype at = 22 + 18;
    // Six bytes are the smallest record: a 32-bit size and a 16-bit function number.
    while (at + 6 <= file.size()) {
        const quint32 words = qFromLittleEndian<quint32>(file.constData() + at);
        // The size counts words and includes its own three, so less than 3 is malformed; a size of
        // 0 would also keep the loop at the same place for ever.
        if (words < 3 || at + qsizetype(words) * 2 > file.size()) {
            qWarning("malformed record at %lld", qlonglong(at));
            return {};
        }
        Record r{word(file, at + 4), {}};
        // Parameters begin at word 3, which is byte 6 of the record.
        for (quint32 i = 3; i < words; ++i)
            r.params.append(word(file, at + 2 * qsizetype(i)));
        out.append(r);
        at += qsizetype(words) * 2;
    }
    // One to five bytes left over also count as malformed and give the empty list.
    return at == file.size() ? out : QList<Record>{};
}

qsizetype countOf(const QList<Record> &list, quint16 function)
{
    return std::count_if(list.begin(), list.end(),
                         [function](const Record &r) { return r.function == function; });
}

// QPolygon puts the far corner at x + side and y + side, so square(0, 80, 20) reaches (20, 100).
QPolygon square(int x, int y, int side)
{
    return QPolygon(QRect(x, y, side, side));
}

} // namespace

class MetafileWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void headers();
    void recordsOfOneShape();
    void sameColourKeepsItsBrush();
    void manyColoursKeepTheTableSmall();
    void degenerateRingsAreDropped();
    void outOfRangeIsRefused();
};

void MetafileWriterTest::headers()
{
    MetafileWriter writer(-3, 5, 1094, 1946, 1000);
    writer.addShape({square(0, 0, 10)}, Qt::red);
    const QByteArray file = writer.finish();

    // The left bound of -3 is stored as its 16-bit two's complement, 0xFFFD.
    const quint16 expected[10] = {0xCDD7, 0x9AC6, 0, quint16(-3), 5, 1094, 1946, 1000, 0, 0};
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(word(file, 2 * i), expected[i]);
        checksum ^= expected[i];
    }
    // The checksum is the exclusive or of the ten words before it.
    QCOMPARE(word(file, 20), checksum);

    QCOMPARE(word(file, 22), 1);      // in memory
    QCOMPARE(word(file, 24), 9);      // header words
    QCOMPARE(word(file, 26), 0x0300); // version
    // The size is in words and leaves out the 22 bytes of the placeable header.
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 28), quint32((file.size() - 22) / 2));
    QCOMPARE(word(file, 32), 2);      // null pen and one brush
    const QList<Record> list = records(file);
    QVERIFY(!list.isEmpty());
    // The largest record is also in words, with the three of size and function counted in.
    quint32 largest = 0;
    for (const Record &r : list)
        largest = std::max(largest, quint32(3 + r.params.size()));
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 34), largest);
    QCOMPARE(list.last().function, EndOfFile);
}

void MetafileWriterTest::recordsOfOneShape()
{
    MetafileWriter writer(10, 20, 110, 70, 1000);
    writer.addShape({QPolygon({QPoint(10, 20), QPoint(110, 20), QPoint(60, 70)})},
                    QColor(1, 2, 3), QColor(4, 5, 6), 7, MetafileWriter::FillRule::Alternate);
    const QList<Record> list = records(writer.finish());

    QList<quint16> functions;
    for (const Record &r : list)
        functions.append(r.function);
    // Each object is selected right after its creation, and a null pen comes before the shape's
    // own brush and pen.
    const QList<quint16> wanted = {SetWindowOrg, SetWindowExt, SetMapMode, CreatePenIndirect,
                                   SelectObject, CreateBrushIndirect, SelectObject,
                                   CreatePenIndirect, SelectObject, SetPolyFillMode, Polygon,
                                   EndOfFile};
    QCOMPARE(functions, wanted);
    QCOMPARE(list[0].params, (QList<quint16>{20, 10}));  // y first
    // The extent is height before width: 70 - 20 = 50, then 110 - 10 = 100.
    QCOMPARE(list[1].params, (QList<quint16>{50, 100}));
    QCOMPARE(list[2].params, QList<quint16>{8});         // anisotropic
    QCOMPARE(list[3].params.first(), 5);                 // the null pen
    // Red is the low byte and green the high byte of the first colour word, and blue has the next
    // word: (1, 2, 3) becomes 0x0201, 0x0003.
    QCOMPARE(list[5].params, (QList<quint16>{0, 0x0201, 0x0003, 0}));
    QCOMPARE(list[7].params, (QList<quint16>{0, 7, 0, 0x0504, 0x0006}));
    QCOMPARE(list[9].params, QList<quint16>{1});
    // The point count comes first, then the points with x before y, unlike the window records.
    QCOMPARE(list[10].params, (QList<quint16>{3, 10, 20, 110, 20, 60, 70}));
}

void MetafileWriterTest::sameColourKeepsItsBrush()
{
    MetafileWriter writer(0, 0, 100, 100, 1000);
    writer.addShape({square(0, 0, 10)}, Qt::red);
    // Two rings in one shape make the single PolyPolygon counted below.
    writer.addShape({square(20, 0, 10), square(40, 0, 10)}, Qt::red);
    writer.addShape({square(60, 0, 10)}, Qt::red);
    const QList<Record> list = records(writer.finish());
    QCOMPARE(countOf(list, CreateBrushIndirect), 1);
    QCOMPARE(countOf(list, SetPolyFillMode), 1);
    QCOMPARE(countOf(list, Polygon), 2);
    QCOMPARE(countOf(list, PolyPolygon), 1);
}

void MetafileWriterTest::manyColoursKeepTheTableSmall()
{
    // Every shape changes brush and pen; the slots must stay few and each index right.
    MetafileWriter writer(0, 0, 100, 100, 96);
    for (int i = 0; i < 100; ++i) {
        const QColor fill = QColor::fromHsv(i * 3, 255, 255);
        if (i % 2)
            writer.addShape({square(i, 0, 1), square(i, 50, 1)}, fill, Qt::black, 1 + i % 3);
        else
            writer.addShape({square(i, 0, 1)}, fill);
    }
    // At 96 units an inch and 96 DPI a unit is one pixel, so this square covers the pixel (10, 90)
    // read at the end. A wrong brush index would show there as another colour.
    writer.addShape({square(0, 80, 20)}, QColor(10, 20, 30));
    const QByteArray file = writer.finish();
    QVERIFY(word(file, 32) <= 5);

    QTest::failOnWarning(QRegularExpression(".*"));
    const auto picture = MetafilePicture::fromData(file, 96);
    QVERIFY(picture);
    QCOMPARE(picture->damage(), MetafilePicture::Damage::None);
    QCOMPARE(picture->shapeCount(), 101);
    QImage image(picture->naturalSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->draw(painter, QPoint(0, 0));
    QCOMPARE(image.pixelColor(10, 90), QColor(10, 20, 30));
}

void MetafileWriterTest::degenerateRingsAreDropped()
{
    MetafileWriter empty(0, 0, 100, 100, 1000);
    MetafileWriter writer(0, 0, 100, 100, 1000);
    writer.addShape({}, Qt::red);
    writer.addShape({QPolygon({QPoint(1, 1)}), QPolygon()}, Qt::red);
    // Equal bytes prove that neither call left a brush or any other record behind. The writer
    // takes another shape after this finish().
    QCOMPARE(writer.finish(), empty.finish());

    // With the one-point ring dropped a single ring is left, so a Polygon is written and not a
    // PolyPolygon.
    writer.addShape({QPolygon({QPoint(1, 1)}), square(0, 0, 10)}, Qt::red);
    const QList<Record> list = records(writer.finish());
    QCOMPARE(countOf(list, Polygon), 1);
    QCOMPARE(countOf(list, PolyPolygon), 0);
}

void MetafileWriterTest::outOfRangeIsRefused()
{
    MetafileWriter writer(0, 0, 100, 100, 1000);
    // The left side still fits a signed 16-bit word, but the right one is at 32777.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             writer.addShape({square(32767, 0, 10)}, Qt::red));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             writer.addShape({square(0, -40000, 10)}, Qt::red));
    // All points are (0, 0), so only their number is out of range.
    QPolygon huge(40000);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, writer.addShape({huge}, Qt::red));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             writer.addShape({square(0, 0, 10)}, Qt::red, Qt::blue, 40000));
    // Nothing of a refused shape was written.
    QCOMPARE(writer.finish(), MetafileWriter(0, 0, 100, 100, 1000).finish());
}

QTEST_MAIN(MetafileWriterTest)
#include "metafilewriter_test.moc"
