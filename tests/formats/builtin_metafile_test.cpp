// The 17 clip-art pictures of pages 8 and 9 as committed: headers, sizes, and nothing in them
// but filled polygons inside their bounding box. The records are read here from the raw bytes,
// apart from the program's reader, so a fault shared by writer and reader still shows.
#include "picturefile.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// The three readers take little-endian values at any byte offset and check no bounds, so the
// caller must know that the bytes exist.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

qint16 s16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<qint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A file that cannot be opened gives an empty array, which the size checks in the tests turn into
// a failure.
QByteArray readPicture(const QString &name)
{
    QFile file(QStringLiteral(PICTURES_DIR "/%1.wmf").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Function numbers of the metafile records the walk knows; a record carries its number after its
// 32-bit size.
enum : quint16 {
    EndOfFile = 0x0000,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    CreatePenIndirect = 0x02FA,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    PolyPolygon = 0x0538,
};

} // namespace

// Each test runs once per row of table(). They cover the placeable header, the size the program
// derives from it, and the records, whose points are held against the box corner from the same
// row.
class BuiltinMetafileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test takes a test's rows from the slot of the same name plus _data. table() is not a
    // slot, so it is not run as a test itself.
    void headerIsTheDesignedOne_data() { table(); }
    void headerIsTheDesignedOne();
    void naturalSizeAtStandardDensity_data() { table(); }
    void naturalSizeAtStandardDensity();
    void holdsOnlyFilledPolygonsInsideTheBox_data() { table(); }
    void holdsOnlyFilledPolygonsInsideTheBox();

private:
    static void table();
};

void BuiltinMetafileTest::table()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("unitsPerInch");
    // The box at 96 dots per inch, rounded to whole pixels: for Image24, 1097 * 96 / 1000 = 105.3
    // gives 105 and 1941 * 96 / 1000 = 186.3 gives 186.
    QTest::addColumn<QSize>("natural");

    QTest::newRow("Image24 root vegetable") << "Image24" << 1097 << 1941 << 1000 << QSize(105, 186);
    QTest::newRow("Image25 rose") << "Image25" << 2184 << 3161 << 576 << QSize(364, 527);
    QTest::newRow("Image26 cherry pie") << "Image26" << 1249 << 1063 << 1000 << QSize(120, 102);
    QTest::newRow("Image27 corn") << "Image27" << 1446 << 2139 << 1000 << QSize(139, 205);
    QTest::newRow("Image28 light bulb") << "Image28" << 958 << 1049 << 1000 << QSize(92, 101);
    QTest::newRow("Image29 pumpkin") << "Image29" << 864 << 937 << 1000 << QSize(83, 90);
    QTest::newRow("Image30 open book") << "Image30" << 1133 << 552 << 1000 << QSize(109, 53);
    QTest::newRow("Image31 pear") << "Image31" << 2336 << 2927 << 1000 << QSize(224, 281);
    QTest::newRow("Image8 pineapple") << "Image8" << 1297 << 2295 << 1000 << QSize(124, 220);
    QTest::newRow("Image9 grapes") << "Image9" << 721 << 1115 << 1000 << QSize(69, 107);
    QTest::newRow("Image32 strawberries") << "Image32" << 2051 << 2117 << 1000 << QSize(197, 203);
    QTest::newRow("Image33 cheese") << "Image33" << 785 << 583 << 606 << QSize(124, 92);
    QTest::newRow("Image34 watermelon") << "Image34" << 1459 << 966 << 1000 << QSize(140, 93);
    QTest::newRow("Image35 lemon wedges") << "Image35" << 638 << 963 << 1000 << QSize(61, 92);
    QTest::newRow("Image36 peach") << "Image36" << 1765 << 1389 << 1000 << QSize(169, 133);
    QTest::newRow("Image37 cake") << "Image37" << 2188 << 2269 << 605 << QSize(347, 360);
    QTest::newRow("Image38 fruit baskets") << "Image38" << 2072 << 1561 << 606 << QSize(328, 247);
}

void BuiltinMetafileTest::headerIsTheDesignedOne()
{
    QFETCH(QString, name);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(int, unitsPerInch);

    const QByteArray b = readPicture(name);
    // The 22 bytes of placeable header and 18 of metafile header must be there before fixed
    // offsets are read.
    QVERIFY2(b.size() > 22 + 18, qPrintable(name + " is missing or too short"));
    QCOMPARE(u32(b, 0), 0x9AC6CDD7u);
    QCOMPARE(u16(b, 4), quint16(0));
    QCOMPARE(s16(b, 6), qint16(0));
    QCOMPARE(s16(b, 8), qint16(0));
    QCOMPARE(int(s16(b, 10)), right);
    QCOMPARE(int(s16(b, 12)), bottom);
    QCOMPARE(int(u16(b, 14)), unitsPerInch);
    QCOMPARE(u32(b, 16), 0u);
    // The placeable header ends with the XOR of its first ten 16-bit words, kept at offset 20.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(b, 2 * i);
    QCOMPARE(u16(b, 20), checksum);
}

void BuiltinMetafileTest::naturalSizeAtStandardDensity()
{
    QFETCH(QString, name);
    QFETCH(QSize, natural);

    const auto picture = loadPicture(QStringLiteral(PICTURES_DIR "/%1.wmf").arg(name), 96);
    QVERIFY(picture);
    QCOMPARE(picture->naturalSize(), natural);
}

void BuiltinMetafileTest::holdsOnlyFilledPolygonsInsideTheBox()
{
    QFETCH(QString, name);
    QFETCH(int, right);
    QFETCH(int, bottom);

    const QByteArray b = readPicture(name);
    QVERIFY(b.size() > 22 + 18);
    // The metafile header after the placeable one: its size field counts the whole file.
    const qsizetype start = 22;
    // The header size is in 16-bit words: 9 words are the 18 bytes skipped before the first
    // record.
    QCOMPARE(u16(b, start + 2), quint16(9));
    QCOMPARE(qsizetype(u32(b, start + 6)) * 2, b.size() - start);

    // The end record is absent because the loop handles it before the lookup. Anything else
    // unlisted, such as text or a bitmap, fails.
    const QSet<quint16> allowed{SetMapMode,      SetPolyFillMode,   SelectObject,        DeleteObject,
                                SetWindowOrg,    SetWindowExt,      CreatePenIndirect,   CreateBrushIndirect,
                                Polygon,         PolyPolygon};
    int polygons = 0;
    qsizetype at = start + 18;
    for (;;) {
        QVERIFY2(at + 6 <= b.size(), "records run past the end without an end record");
        // Sizes count 16-bit words and include the size and function fields, so 3 words, or 6
        // bytes, is the least. Checking that also keeps the walk moving: a size of 0 would hold it
        // at the same record for good.
        const qsizetype bytes = qsizetype(u32(b, at)) * 2;
        const quint16 function = u16(b, at + 4);
        QVERIFY2(bytes >= 6 && at + bytes <= b.size(), qPrintable(QString("bad record size at %1").arg(at)));
        // The end record must close the file exactly; bytes after it fail.
        if (function == EndOfFile) {
            QCOMPARE(at + bytes, b.size());
            break;
        }
        QVERIFY2(allowed.contains(function), qPrintable(QString("record 0x%1 at %2").arg(function, 4, 16, QChar('0')).arg(at)));
        const qsizetype p = at + 6;
        // Points are pairs of signed 16-bit x and y, 4 bytes each. A failed check in here returns
        // only from the lambda, so the loop has to ask about failure itself before it goes on.
        auto pointsInside = [&](qsizetype from, int count) {
            QVERIFY(from + 4 * qsizetype(count) <= at + bytes);
            for (int i = 0; i < count; ++i) {
                const int x = s16(b, from + 4 * i), y = s16(b, from + 4 * i + 2);
                QVERIFY2(x >= 0 && x <= right && y >= 0 && y <= bottom,
                         qPrintable(QString("point %1,%2 outside the box").arg(x).arg(y)));
            }
        };
        if (function == CreateBrushIndirect) {
            QCOMPARE(u16(b, p), quint16(0)); // solid brush
        } else if (function == Polygon) {
            const int count = u16(b, p);
            QVERIFY(count >= 3);
            pointsInside(p + 2, count);
            ++polygons;
        } else if (function == PolyPolygon) {
            const int rings = u16(b, p);
            QVERIFY(rings >= 1);
            int total = 0;
            for (int i = 0; i < rings; ++i)
                total += u16(b, p + 2 + 2 * i);
            // The ring counts stand together before the points: with rings of 4 and 3 points, the
            // counts are at p + 2 and p + 4 and the 7 points start at p + 6.
            pointsInside(p + 2 + 2 * rings, total);
            ++polygons;
        }
        if (QTest::currentTestFailed())
            return;
        at += bytes;
    }
    QVERIFY2(polygons > 0, "no shapes at all");
}

QTEST_MAIN(BuiltinMetafileTest)
#include "builtin_metafile_test.moc"
