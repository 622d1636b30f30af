#include "fixtures.h"
#include "jpegpicture.h"
#include "metafilepicture.h"
#include "metafilewriter.h"

#include <QFile>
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

private:
    QString write(const QString &name, const QByteArray &data);
    QTemporaryDir m_dir;
};

QString PictureTest::write(const QString &name, const QByteArray &data)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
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
    QCOMPARE(metafile->naturalSize(), QSize(105, 186));
    // The density sizes metafiles only.
    QCOMPARE(loadPicture(write("jpeg.jpg", fixtures::encodeJpeg(image)), 120)->naturalSize(),
             QSize(30, 20));
    QCOMPARE(loadPicture(write("metafile.wmf", writer.finish()), 120)->naturalSize(),
             QSize(132, 233));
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path + ": "
                                                                                     + complaint)));
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(!loadPicture(path, 96));
}

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
