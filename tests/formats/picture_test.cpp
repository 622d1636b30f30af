/*
 * Checks how pictures get from a file to a reader. loadPicture() must choose between JPEG and
 * metafile by the content and complain about files that are neither. metafileRecordsRead() must
 * take from a device enough for MetafilePicture to reach the same result as from the whole data.
 * The files for loadPicture() are written into one temporary directory, while the comparison of
 * the two ways of reading works on a QBuffer.
 */
#include "fixtures.h"
#include "jpegpicture.h"
#include "metafilecopy.h"
#include "metafilepicture.h"
#include "metafilewriter.h"
#include "picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class PictureTest : public QObject
{
    Q_OBJECT

private slots:
    void readerFollowsTheContent();
    void unreadableFiles_data();
    void unreadableFiles();
    void metafileFromAFileAsInMemory_data();
    void metafileFromAFileAsInMemory();

private:
    // Returns the full path. It is kept out of the slots because QTest would take a private slot
    // for a test.
    QString write(const QString &name, const QByteArray &data);
    // Shared by all the tests of the class and deleted with its files when the test object goes.
    QTemporaryDir m_dir;
};

QString PictureTest::write(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A failed write ends the whole run, since a test on a partial file would mean nothing. The
    // file is closed on return, before a caller opens the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void PictureTest::readerFollowsTheContent()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    MetafileWriter writer(0, 0, 1097, 1941, 1000);
    writer.addShape({QPolygon(QRect(0, 0, 500, 500))}, Qt::blue);

    // The names lie on purpose.
    const auto jpeg = loadPicture(write("jpeg.wmf", fixtures::encodeJpeg(image)), 96);
    const auto metafile = loadPicture(write("metafile.jpg", writer.finish()), 96);
    QVERIFY(dynamic_cast<const JpegPicture *>(jpeg.get()));
    QCOMPARE(jpeg->naturalSize(), QSize(30, 20));
    QVERIFY(dynamic_cast<const MetafilePicture *>(metafile.get()));
    // 1097 units at 1000 an inch and 96 DPI are 105.3 pixels, and 1941 are 186.3. At 120 DPI they
    // become 131.6 and 232.9, hence 132 by 233 below.
    QCOMPARE(metafile->naturalSize(), QSize(105, 186));
    // The density sizes metafiles only.
    QCOMPARE(loadPicture(write("jpeg.jpg", fixtures::encodeJpeg(image)), 120)->naturalSize(),
             QSize(30, 20));
    QCOMPARE(loadPicture(write("metafile.wmf", writer.finish()), 120)->naturalSize(),
             QSize(132, 233));
}

// A large file is read a record at a time, each cut to what the reader reads of it: the reader
// must find there what it finds in the whole file, damage and limits included.
void PictureTest::metafileFromAFileAsInMemory_data()
{
    using namespace fixtures;
    QTest::addColumn<QByteArray>("data");

    MetafileWriter writer(0, 0, 200, 100, 96);
    writer.addShape({QPolygon(QRect(10, 10, 40, 40))}, Qt::red);
    writer.addShape({QPolygon(QRect(60, 10, 40, 40)), QPolygon(QRect(70, 20, 10, 10))}, Qt::blue,
                    Qt::black, 2);
    const QByteArray base = writer.finish();
    // Puts the records straight after the two headers, whose size fields stay as they were.
    auto before = [&](const QByteArray &records) {
        return base.left(22 + 18) + records + base.mid(22 + 18);
    };
    // Replaces the end record, which is the last 6 bytes. A row that still wants one has to add
    // base.right(6) itself.
    auto beforeEnd = [&](const QByteArray &records) { return base.left(base.size() - 6) + records; };
    QByteArray escape = record(Escape, {}, 3 + 1'000'000);
    // 2,000,000 bytes are the 1,000,000 words that the size claims beyond the first three.
    escape.append(2'000'000, '\x11');
    // Three points take six words after the count, and the four sevens are surplus. The
    // PolyPolygon below has 1 and 2 left over in the same way.
    QByteArray longPolygon = record(Polygon, {3, 0, 0, 90, 0, 0, 90, 7, 7, 7, 7});
    QByteArray morePoints = record(PolyPolygon, {2, 3, 3, 0, 0, 9, 0, 0, 9, 5, 5, 9, 5, 5, 9, 1, 2});
    QByteArray manyPoints;
    QByteArray ring = record(Polygon, {});
    // Room for the count word and four bytes for each point. The size and the count are then
    // patched in, giving 65,538 words.
    ring.append(2 + 4 * 32767, '\0');
    qToLittleEndian<quint32>(quint32(ring.size() / 2), ring.data());
    qToLittleEndian<quint16>(32767, ring.data() + 6);
    // One ring more than the whole division gives, so the total is above maxPoints whatever its
    // remainder.
    for (int i = 0; i <= MetafilePicture::maxPoints / 32767; ++i)
        manyPoints += ring;
    QByteArray manyRecords;
    for (int i = 0; i <= MetafilePicture::maxRecords; ++i)
        manyRecords += record(SetMapMode, {8, 1, 2});

    QTest::newRow("as written") << base;
    QTest::newRow("a skipped record of 2 MB") << before(escape);
    QTest::newRow("more words than points") << before(longPolygon + morePoints);
    QTest::newRow("no end record") << base.left(base.size() - 6);
    // Removes the end record and the last 4 bytes of the record before it.
    QTest::newRow("a record cut short") << base.left(base.size() - 10);
    QTest::newRow("a record past the end") << beforeEnd(record(Escape, {1, 2}, 4096));
    QTest::newRow("a record of 2 words") << beforeEnd(record(SetMapMode, {8}, 2));
    QTest::newRow("points beyond the record") << beforeEnd(record(Polygon, {5, 0, 0, 10, 0}));
    QTest::newRow("rings beyond the record") << beforeEnd(record(PolyPolygon, {4, 3, 3}));
    // 0xFFFF is -1 as a signed 16-bit count.
    QTest::newRow("negative count") << beforeEnd(record(Polygon, {0xFFFF, 1, 2}) + base.right(6));
    QTest::newRow("too many points") << before(manyPoints);
    QTest::newRow("too many records") << before(manyRecords);
    QByteArray longHeader = base;
    // The header grows from 9 words to 12, and the 6 bytes inserted at its end are the three extra
    // words.
    qToLittleEndian<quint16>(12, longHeader.data() + 22 + 2);
    longHeader.insert(22 + 18, QByteArray(6, '\0'));
    QTest::newRow("a longer header") << longHeader;
}

void PictureTest::metafileFromAFileAsInMemory()
{
    QFETCH(QByteArray, data);
    QBuffer file;
    file.setData(data);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto read = MetafilePicture::fromData(metafileRecordsRead(file), 96);
    const auto inMemory = MetafilePicture::fromData(data, 96);
    // Either both are refused or neither is; when both are, there is nothing more to compare.
    QCOMPARE(!read, !inMemory);
    if (!inMemory)
        return;
    QCOMPARE(read->naturalSize(), inMemory->naturalSize());
    QCOMPARE(read->damage(), inMemory->damage());
    QCOMPARE(read->shapeCount(), inMemory->shapeCount());
    QCOMPARE(read->drawingWork(), inMemory->drawingWork());
}

void PictureTest::unreadableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("missing") << m_dir.filePath("nothing.jpg") << "cannot be read";
    QTest::newRow("empty") << write("empty.jpg", {}) << "neither a JPEG nor a placeable metafile";
    QTest::newRow("PNG") << write("picture.png", "\x89PNG\r\n\x1a\n....")
                         << "neither a JPEG nor a placeable metafile";
    QTest::newRow("metafile without placeable header")
        << write("plain.wmf", QByteArray("\x01\x00\x09\x00\x00\x03", 6))
        << "neither a JPEG nor a placeable metafile";
}

void PictureTest::unreadableFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, complaint);
    // The path is escaped because its dots, and backslashes if any, would otherwise act as pattern
    // characters. An expected message that never comes fails the test too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path + ": "
                                                                                     + complaint)));
    // Any warning other than the expected one fails the row.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(!loadPicture(path, 96));
}

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
