// The installed icons: one per size a desktop asks for, each drawn at its size rather than
// blown up from a smaller one, and the 32 x 32 one the 16-colour window icon itself.
#include "programicon.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

const QString icons = QStringLiteral(ICONS_DIR);
const QString appId = QStringLiteral("ru.shkola.testirovanie1");

QString iconPath(int size)
{
    return QStringLiteral("%1/%2x%2/apps/%3.png").arg(icons).arg(size).arg(appId);
}

// True when every 2 x 2 block is one colour: the picture is a smaller one with its pixels doubled.
bool isDoubled(const QImage &image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return false;
        }
    return true;
}

} // namespace

class IconsTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnForItsSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void drawnForItsSize()
    {
        QFETCH(int, size);
        const QImage image(iconPath(size));
        QVERIFY2(!image.isNull(), qPrintable(iconPath(size)));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QVERIFY2(!isDoubled(image), "the icon is an enlargement of a smaller one");
        // Smooth edges: more shades than the 16 of the window icon.
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
    }

    void windowIconIsThe32PixelSixteenColourPicture()
    {
        const QImage file(iconPath(32));
        QCOMPARE(file.size(), QSize(32, 32));
        QCOMPARE(file.format(), QImage::Format_Indexed8);
        QVERIFY(file.colorCount() <= 16);
        // the program's built-in copy is the same picture
        QCOMPARE(programIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                 file.convertToFormat(QImage::Format_ARGB32));
    }

    void scalableIconIsVectors()
    {
        QFile svg(QStringLiteral("%1/scalable/apps/%2.svg").arg(icons, appId));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY(text.contains("<path"));
        QVERIFY(!text.contains("crispEdges"));
        QVERIFY(!text.contains("<image"));
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
