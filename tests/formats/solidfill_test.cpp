// The direct fill against QPainter's own fill, pixel for pixel: the built-in pictures as the
// picture box caches them, hand-made shapes at the sampling rule's edges, and random shapes.
#include "metafilepicture.h"
#include "metafilewriter.h"
#include "picturefile.h"
#include "solidfill.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTest>

#include <random>

// QTest keeps the values of a data column by their meta type, and edgesOfTheRule has a column of
// this one.
Q_DECLARE_METATYPE(Qt::FillRule)

namespace {

using Rings = QList<QPolygonF>;

// Opaque, so premultiplying leaves the value as it is and covered() can recognise set pixels by
// their alpha.
constexpr QRgb colour = 0xff3366cc;

// The size is in logical units: 12 by 12 at a ratio of 1.5 gives 18 by 18 pixels, and a painter on
// the image scales its coordinates by the ratio.
QImage blank(QSize size, qreal ratio, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image((QSizeF(size) * ratio).toSize(), format);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, which would show up as differences between two images.
    image.fill(Qt::transparent);
    return image;
}

// The shape as the metafile player hands it to the painter: one ring as a polygon, several as
// a path.
QImage painted(const Rings &rings, Qt::FillRule rule, QSize size, qreal ratio)
{
    QImage image = blank(size, ratio);
    QPainter painter(&image);
    // The default pen would add an outline that the direct fill doesn't draw.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(colour));
    // A single ring and a path may take different ways through the painter, so the comparison has
    // to use the same call as the player.
    if (rings.size() == 1) {
        painter.drawPolygon(rings.first(), rule);
    } else {
        QPainterPath path;
        path.setFillRule(rule);
        for (const QPolygonF &ring : rings) {
            path.addPolygon(ring);
            path.closeSubpath();
        }
        painter.drawPath(path);
    }
    return image;
}

// The same shape filled directly; `taken` says whether the fill took it.
QImage filled(const Rings &rings, Qt::FillRule rule, QSize size, qreal ratio, bool &taken)
{
    QImage image = blank(size, ratio);
    QPainter painter(&image);
    std::optional<SolidFill> fill = SolidFill::forPainter(painter);
    // Without a fill the image is returned blank and `taken` is false.
    taken = bool(fill);
    if (!fill)
        return image;
    fill->begin();
    // addRing() stands to the left of && so that each ring is handed over even after one was
    // refused, while a refusal still sticks in `taken`.
    for (const QPolygonF &ring : rings)
        taken = fill->addRing(ring.constData(), ring.size()) && taken;
    // Called even after a refusal; farOutIsLeftToThePainter relies on this to see that nothing
    // gets set then.
    fill->fill(rule, colour);
    return image;
}

// Empty when the two are the same; otherwise where they first differ and by how much.
QString difference(const QImage &expected, const QImage &actual)
{
    if (expected.size() != actual.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QString first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2): expected %3, got %4")
                            .arg(x).arg(y)
                            .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))
                            .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'));
    // Returning text instead of a bool lets QCOMPARE against an empty string print the place and
    // both colours when a test fails.
    return count ? QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first) : QString();
}

// Counts the pixels that aren't fully transparent. Tests use it to rule out that two images agree
// only because both are blank.
int covered(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

// The points are taken as they are: no closing point is added.
QPolygonF ring(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

} // namespace

class SolidFillTest : public QObject
{
    Q_OBJECT

private slots:
    void builtinPicturesAsThePainterDrawsThem_data();
    void builtinPicturesAsThePainterDrawsThem();
    void rectanglesThroughThePlayer_data();
    void rectanglesThroughThePlayer();
    void onlyPaintersItCanFollow_data();
    void onlyPaintersItCanFollow();
    void edgesOfTheRule_data();
    void edgesOfTheRule();
    void paintersRectangles_data();
    void paintersRectangles();
    void farOutIsLeftToThePainter();
    void randomShapes();
    void randomStacks();
};

void SolidFillTest::builtinPicturesAsThePainterDrawsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    const QStringList names{"Image8", "Image9", "Image24", "Image25", "Image26", "Image27",
                            "Image28", "Image29", "Image30", "Image31", "Image32", "Image33",
                            "Image34", "Image35", "Image36", "Image37", "Image38"};
    // 17 pictures at three ratios make 51 rows.
    for (const QString &name : names)
        for (qreal ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%s at %g", qPrintable(name), ratio) << name << ratio;
}

// As the picture box caches a picture: into a transparent premultiplied image at the screen's
// ratio. The painter alone draws the same into an image of another format, which the direct
// fill never takes.
void SolidFillTest::builtinPicturesAsThePainterDrawsThem()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    // PICTURES_DIR is joined to the literal by the preprocessor, so the build has to define it as
    // a quoted string.
    const auto picture = loadPicture(QStringLiteral(PICTURES_DIR "/%1.wmf").arg(name), 96);
    QVERIFY(picture);
    QImage direct = blank(picture->naturalSize(), ratio);
    {
        // The inner block ends the painter before the image is used further.
        QPainter painter(&direct);
        // Without this check and its opposite below, both images could come from the same code and
        // the comparison would prove nothing.
        QVERIFY(SolidFill::forPainter(painter));
        picture->draw(painter, QPoint(0, 0));
    }
    QImage byPainter = blank(picture->naturalSize(), ratio, QImage::Format_ARGB32);
    {
        QPainter painter(&byPainter);
        QVERIFY(!SolidFill::forPainter(painter));
        picture->draw(painter, QPoint(0, 0));
    }
    byPainter.convertTo(QImage::Format_ARGB32_Premultiplied);
    // At least a tenth of the pixels must be painted, so that a picture that draws next to nothing
    // doesn't pass as equal.
    QVERIFY(covered(byPainter) > direct.width() * direct.height() / 10);
    QCOMPARE(difference(byPainter, direct), QString());
}

void SolidFillTest::rectanglesThroughThePlayer_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 1.5, 2.0})
        QTest::addRow("at %g", ratio) << ratio;
}

// Rectangles are the painter's own case: through the player, mixed with other shapes, at
// coordinates that fall near half pixels, they come out as the painter alone draws them.
void SolidFillTest::rectanglesThroughThePlayer()
{
    QFETCH(qreal, ratio);
    // 256 units an inch at 96 DPI: a unit is 3/8 pixel.
    MetafileWriter writer(0, 0, 160, 120, 256);
    auto box = [](int l, int t, int r, int b) {
        return QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)});
    };
    writer.addShape({box(3, 3, 37, 41)}, Qt::red);
    writer.addShape({QPolygon({QPoint(1, 60), QPoint(40, 1), QPoint(90, 100)})}, Qt::blue);
    writer.addShape({box(11, 13, 101, 17)}, Qt::darkGreen);
    // The same kind of rectangle as from box(), but with its points going down first.
    writer.addShape({QPolygon({QPoint(50, 50), QPoint(50, 90), QPoint(150, 90), QPoint(150, 50)})},
                    Qt::yellow);
    // Both boxes turn the same way, so only the alternate rule leaves the inner one empty. With
    // two rings this is no longer the painter's rectangle case.
    writer.addShape({box(20, 20, 60, 60), box(30, 30, 50, 50)}, Qt::magenta,
                    MetafileWriter::FillRule::Alternate);
    const auto picture = MetafilePicture::fromData(writer.finish(), 96);
    QVERIFY(picture);
    QImage direct = blank(picture->naturalSize(), ratio);
    {
        QPainter painter(&direct);
        picture->draw(painter, QPoint(0, 0));
    }
    // The same drawing code runs on both images; the format alone decides whether the direct fill
    // takes part.
    QImage byPainter = blank(picture->naturalSize(), ratio, QImage::Format_ARGB32);
    {
        QPainter painter(&byPainter);
        picture->draw(painter, QPoint(0, 0));
    }
    byPainter.convertTo(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(covered(byPainter) > 0);
    QCOMPARE(difference(byPainter, direct), QString());
}

void SolidFillTest::onlyPaintersItCanFollow_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("taken");
    const int premultiplied = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("premultiplied image") << premultiplied << "" << true;
    QTest::newRow("moved and scaled") << premultiplied << "scale" << true;
    QTest::newRow("plain ARGB32") << int(QImage::Format_ARGB32) << "" << false;
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << "" << false;
    // The clip rectangle used for this row is the whole image, so having a clip at all is enough
    // for a refusal.
    QTest::newRow("clipped") << premultiplied << "clip" << false;
    QTest::newRow("antialiased") << premultiplied << "antialiasing" << false;
    QTest::newRow("half opacity") << premultiplied << "opacity" << false;
    QTest::newRow("source composition") << premultiplied << "source" << false;
    QTest::newRow("rotated") << premultiplied << "rotate" << false;
    // The format column has no effect here, since the painter is opened on the pixmap instead of
    // the image.
    QTest::newRow("pixmap") << premultiplied << "pixmap" << false;
}

void SolidFillTest::onlyPaintersItCanFollow()
{
    QFETCH(int, format);
    QFETCH(QString, change);
    QFETCH(bool, taken);
    QImage image(40, 30, QImage::Format(format));
    QPixmap pixmap(40, 30);
    // Declared after both devices, so it is destroyed before them and never outlives the one it
    // paints on.
    QPainter painter;
    if (change == "pixmap")
        painter.begin(&pixmap);
    else
        painter.begin(&image);
    if (change == "scale") {
        painter.translate(3, 4);
        // Different factors across and down, so the scale need not be uniform to be accepted.
        painter.scale(1.5, 2);
    } else if (change == "clip") {
        painter.setClipRect(0, 0, 40, 30);
    } else if (change == "antialiasing") {
        painter.setRenderHint(QPainter::Antialiasing);
    } else if (change == "opacity") {
        painter.setOpacity(0.5);
    } else if (change == "source") {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    } else if (change == "rotate") {
        painter.rotate(10);
    }
    QCOMPARE(SolidFill::forPainter(painter).has_value(), taken);
}

void SolidFillTest::edgesOfTheRule_data()
{
    QTest::addColumn<Rings>("rings");
    QTest::addColumn<Qt::FillRule>("rule");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");

    const QSize small(12, 12);
    const auto odd = Qt::OddEvenFill, winding = Qt::WindingFill;
    // A point whose 64th of a pixel is exactly half way rounds away from zero.
    const double tie = 95.5 / 64; // 1.4921875, which rounds to 1.5, a pixel centre
    // The upper edge moves two pixels to the right a line: from (0.5, 0.5) it meets y = 1.5 at x =
    // 2.5, again a centre.
    QTest::newRow("edges through pixel centres")
        << Rings{ring({{0.5, 0.5}, {8.5, 4.5}, {0.5, 8.5}})} << odd << small << 1.0;
    QTest::newRow("diamond on centres")
        << Rings{ring({{5, 0.5}, {9.5, 5}, {5, 9.5}, {0.5, 5}})} << winding << small << 1.0;
    // 10 - tie is 544.5 64ths, which rounds up to 545, or 8.515625. So one corner lands on a
    // centre and another one 64th past it.
    QTest::newRow("rounding to a centre")
        << Rings{ring({{tie, tie}, {10 - tie, tie + 1}, {tie + 3, 10 - tie}})} << odd << small << 1.0;
    // Each slanted edge has at least one end moved by a 64th, the smallest step that survives the
    // rounding.
    QTest::newRow("just off the centres")
        << Rings{ring({{0.5 + 1.0 / 64, 0.5 - 1.0 / 64}, {8.5 - 1.0 / 64, 4.5}, {0.5, 8.5 + 1.0 / 64}})}
        << odd << small << 1.0;
    // All corners are on pixel centres, so the result depends on which side of an upright or level
    // edge owns the centres on it. Six corners keep it from being the painter's rectangle.
    QTest::newRow("horizontal and vertical edges")
        << Rings{ring({{1.5, 1.5}, {8.5, 1.5}, {8.5, 4.5}, {4.5, 4.5}, {4.5, 8.5}, {1.5, 8.5}})}
        << odd << small << 1.0;
    // Scaling by 1.5 takes 1, 3 and 7 to 1.5, 4.5 and 10.5, all of them pixel centres.
    QTest::newRow("horizontal and vertical edges, scaled")
        << Rings{ring({{1, 1}, {7, 1}, {7, 3}, {3, 3}, {3, 7}, {1, 7}})} << winding << small << 1.5;
    // The line goes twice round the middle of the star: odd-even leaves it empty and winding fills
    // it.
    const Rings star{ring({{6, 0.5}, {9.5, 11}, {0.5, 4}, {11.5, 4}, {2.5, 11}})};
    QTest::newRow("star, odd-even") << star << odd << small << 1.0;
    QTest::newRow("star, winding") << star << winding << small << 1.0;
    // Both rings turn the same way, so their overlap counts 2: empty by odd-even, filled by
    // winding.
    const Rings sameTurn{ring({{1, 1}, {8, 1.2}, {7.8, 8}, {1.3, 7.7}}),
                         ring({{4, 4}, {11, 4.3}, {10.7, 11}, {4.2, 10.6}})};
    QTest::newRow("overlapping rings, odd-even") << sameTurn << odd << small << 1.0;
    QTest::newRow("overlapping rings, winding") << sameTurn << winding << small << 1.0;
    // The inner ring turns against the outer one, so inside it the count is 1 - 1 = 0 and it stays
    // empty by both rules.
    const Rings hole{ring({{1, 1}, {11, 1.5}, {10.5, 11}, {1.5, 10.5}}),
                     ring({{4, 4}, {4.5, 8}, {8, 7.5}, {7.5, 4.5}})};
    QTest::newRow("ring turning back, odd-even") << hole << odd << small << 1.0;
    QTest::newRow("ring turning back, winding") << hole << winding << small << 1.0;
    // The two halves turn in opposite directions and count 1 and -1; winding has to fill both, as
    // neither is zero.
    QTest::newRow("bow tie")
        << Rings{ring({{1, 1}, {11, 10}, {11, 1.5}, {1.5, 10.5}})} << winding << small << 1.0;
    QTest::newRow("crossing the left side, steep")
        << Rings{ring({{-3, 0.2}, {5.3, 11.7}, {7, 2}})} << odd << small << 1.0;
    // The first edge runs 49 pixels across in 5.3 lines, about 9 a line, so it enters the image in
    // the middle of a step. In the steep row above it is less than one pixel a line.
    QTest::newRow("crossing the left side, shallow")
        << Rings{ring({{-40, 1.3}, {9, 6.6}, {-25, 10.2}})} << odd << small << 1.0;
    QTest::newRow("crossing the right side")
        << Rings{ring({{3, 0.5}, {30, 5.5}, {4.4, 11.3}, {14.2, 6}})} << winding << small << 1.0;
    QTest::newRow("crossing both sides")
        << Rings{ring({{-9, 1}, {21, 3.7}, {-7.3, 10.1}, {19, 11.9}})} << odd << small << 1.0;
    QTest::newRow("over every side")
        << Rings{ring({{-20, -20}, {40, -3}, {6, 40}})} << odd << small << 1.0;
    QTest::newRow("over every side, scaled")
        << Rings{ring({{-20, -20}, {40, -3}, {6, 40}})} << winding << small << 2.0;
    // Two corners have x = 0, exactly the image's left side; in the next row they have x = 12,
    // exactly its width.
    QTest::newRow("ending on the left side")
        << Rings{ring({{0, 0.3}, {6, 5}, {0, 11.2}, {-4, 6}})} << odd << small << 1.0;
    QTest::newRow("ending on the right side")
        << Rings{ring({{12, 0.3}, {6, 5}, {12, 11.2}, {16, 6}})} << odd << small << 1.0;
    // The closing edge stands at x = -2 and is never seen, yet it has to count, because the inside
    // begins there and the rows it spans are filled from column 0.
    QTest::newRow("vertical edge left of the image")
        << Rings{ring({{-2, 1}, {7, 3}, {-2, 9}})} << odd << small << 1.0;
    // In this row and the next three the shape misses the image altogether. The fill still has to
    // accept it.
    QTest::newRow("wholly left")
        << Rings{ring({{-9, 1}, {-1, 3}, {-4, 9}})} << odd << small << 1.0;
    QTest::newRow("wholly right")
        << Rings{ring({{13, 1}, {21, 3}, {15, 9}})} << odd << small << 1.0;
    QTest::newRow("wholly above")
        << Rings{ring({{1, -9}, {9, -1}, {4, -5}})} << odd << small << 1.0;
    QTest::newRow("wholly below")
        << Rings{ring({{1, 12.6}, {9, 19}, {4, 30}})} << odd << small << 1.0;
    // This shape and the next two enclose no area, and a ring of only two points must be accepted
    // as well.
    QTest::newRow("two points") << Rings{ring({{1, 1}, {9, 8}})} << odd << small << 1.0;
    QTest::newRow("on one line")
        << Rings{ring({{1, 1}, {5, 5}, {9, 9}, {3, 3}})} << winding << small << 1.0;
    QTest::newRow("one point over and over")
        << Rings{ring({{4, 4}, {4, 4}, {4, 4}})} << odd << small << 1.0;
    // At its right end the shape is 0.1 pixel high, so a pixel is set only where a centre happens
    // to fall between the two long edges.
    QTest::newRow("sliver")
        << Rings{ring({{0.2, 0.7}, {11.8, 11.1}, {11.8, 11.2}})} << odd << small << 1.0;
    // Thirds have no exact double, but times 1.5 they are meant for centres: 1/3 gives 0.5, 5/3
    // gives 2.5 and 23/3 gives 11.5. Rounding to 64ths has to absorb the error.
    QTest::newRow("a third of a pixel at 1.5")
        << Rings{ring({{1.0 / 3, 1.0 / 3}, {7, 2.0 / 3}, {5.0 / 3, 23.0 / 3}})} << odd << small << 1.5;
    QTest::newRow("rectangle turned on its corner")
        << Rings{ring({{6, 1}, {11, 6}, {6, 11}, {1, 6}})} << odd << small << 1.0;
}

void SolidFillTest::edgesOfTheRule()
{
    QFETCH(Rings, rings);
    QFETCH(Qt::FillRule, rule);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    // A single ring that the painter treats as a rectangle is outside the rule tested here, so
    // such a row would be a mistake in the data. Several rings go to the painter as a path and
    // need no check.
    for (const QPolygonF &r : rings)
        QVERIFY(rings.size() > 1 || !SolidFill::isPaintersRectangle(r.constData(), r.size()));
    bool taken = false;
    const QImage direct = filled(rings, rule, size, ratio, taken);
    QVERIFY(taken);
    QCOMPARE(difference(painted(rings, rule, size, ratio), direct), QString());
}

void SolidFillTest::paintersRectangles_data()
{
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<bool>("rectangle");
    QTest::newRow("across first") << ring({{1, 2}, {9, 2}, {9, 7}, {1, 7}}) << true;
    QTest::newRow("down first") << ring({{1, 2}, {1, 7}, {9, 7}, {9, 2}}) << true;
    QTest::newRow("from the far corner") << ring({{9, 7}, {1, 7}, {1, 2}, {9, 2}}) << true;
    // A fifth point is accepted when it repeats the first; the next row ends at (1, 3) instead and
    // is no rectangle.
    QTest::newRow("closed") << ring({{1, 2}, {9, 2}, {9, 7}, {1, 7}, {1, 2}}) << true;
    QTest::newRow("five corners, open") << ring({{1, 2}, {9, 2}, {9, 7}, {1, 7}, {1, 3}}) << false;
    QTest::newRow("slanted side") << ring({{1, 2}, {9, 2}, {9.5, 7}, {1, 7}}) << false;
    QTest::newRow("triangle") << ring({{1, 2}, {9, 2}, {9, 7}}) << false;
    QTest::newRow("hexagon") << ring({{1, 2}, {9, 2}, {9, 7}, {5, 7}, {5, 9}, {1, 9}}) << false;
}

void SolidFillTest::paintersRectangles()
{
    QFETCH(QPolygonF, points);
    QFETCH(bool, rectangle);
    QCOMPARE(SolidFill::isPaintersRectangle(points.constData(), points.size()), rectangle);
}

// A point far beyond the reach is the painter's to cut; nothing is set, and the whole shape
// is refused. Within the reach, far outside the image, it is filled and cut here.
void SolidFillTest::farOutIsLeftToThePainter()
{
    const QSize size(20, 20);
    // Starts as true so that the check below can only pass if filled() clears it.
    bool taken = true;
    // The second ring alone would be accepted. Nothing of it may be painted either, because the
    // first ring has refused the shape.
    const Rings far{ring({{1, 1}, {1e6, 5}, {3, 17}}), ring({{2, 2}, {9, 3}, {4, 9}})};
    const QImage refused = filled(far, Qt::OddEvenFill, size, 1.0, taken);
    QVERIFY(!taken);
    QCOMPARE(covered(refused), 0);
    const Rings wide{ring({{1, 1}, {SolidFill::reach - 1, 5}, {3, 17}})};
    const QImage cut = filled(wide, Qt::OddEvenFill, size, 1.0, taken);
    QVERIFY(taken);
    QVERIFY(covered(cut) > 0);
    QCOMPARE(difference(painted(wide, Qt::OddEvenFill, size, 1.0), cut), QString());
    // The reach holds for device pixels: 0.75 of it at a ratio of 2 is 1.5 times the reach.
    const Rings scaledPast{ring({{1, 1}, {SolidFill::reach * 0.75, 5}, {3, 17}})};
    filled(scaledPast, Qt::OddEvenFill, size, 2.0, taken);
    QVERIFY(!taken);
}

// Random shapes of every kind, on grids that make ties common and off them.
class RandomShapes
{
public:
    // A fixed seed gives the same shapes on each run of the same build, so the number in a failure
    // message leads back to the shape.
    explicit RandomShapes(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1; n must be positive, as it is the divisor.
    int below(int n) { return int(m_random() % unsigned(n)); }

    Rings rings(QSize size)
    {
        // Coordinates are multiples of 1 / grid, and 0 means no grid. 128 gives halves of a 64th,
        // the ties of the rounding: 191/128 is 95.5 64ths.
        const double grid = std::array{1.0, 2.0, 3.0, 64.0, 128.0, 0.0}[size_t(below(6))];
        auto coordinate = [&](int extent) {
            // Runs from 8 units before the image to 8 units past it, so edges cross all four
            // sides.
            const double v = -8 + (extent + 16) * (double(m_random()) / m_random.max());
            return grid == 0 ? v : std::round(v * grid) / grid;
        };
        Rings rings;
        // Three times out of four there is one ring, otherwise one to three.
        const int ringCount = 1 + (below(4) == 0 ? below(3) : 0);
        for (int r = 0; r < ringCount; ++r) {
            // Now and then many edges, so that scan lines get crowded.
            const int points = below(8) == 0 ? 30 + below(60) : 2 + below(8);
            QPolygonF ring;
            for (int i = 0; i < points; ++i) {
                QPointF p(coordinate(size.width()), coordinate(size.height()));
                // Copies a coordinate of the previous point into this one. The two choices are
                // separate: x from x gives an upright edge and y from y a level one, while the
                // mixed cases give other edges.
                if (i > 0 && below(5) == 0) // upright edges
                    (below(2) ? p.rx() : p.ry()) = below(2) ? ring.last().x() : ring.last().y();
                ring << p;
            }
            rings << ring;
        }
        return rings;
    }

private:
    std::mt19937 m_random;
};

bool paintersRectangle(const Rings &rings)
{
    return rings.size() == 1 && SolidFill::isPaintersRectangle(rings[0].constData(), rings[0].size());
}

// 17 significant digits bring back the same double, so a failing shape can be entered as a row of
// edgesOfTheRule_data without changing it.
QString described(const Rings &rings)
{
    QString shown;
    for (const QPolygonF &ring : rings) {
        shown += QLatin1String(" ring:");
        for (const QPointF &p : ring)
            shown += QStringLiteral(" (%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    }
    return shown;
}

// Single shapes against the painter.
void SolidFillTest::randomShapes()
{
    RandomShapes random(20261221);
    auto below = [&random](int n) { return random.below(n); };
    for (int shape = 0; shape < 3000; ++shape) {
        const QSize size(8 + below(40), 8 + below(40));
        const qreal ratio = std::array{1.0, 1.5, 2.0}[size_t(below(3))];
        const Rings rings = random.rings(size);
        // The direct fill isn't compared on these, as the painter has its own way with rectangles.
        // Skipped shapes still use up a number.
        if (paintersRectangle(rings))
            continue;
        const Qt::FillRule rule = below(2) ? Qt::OddEvenFill : Qt::WindingFill;
        bool taken = false;
        const QImage direct = filled(rings, rule, size, ratio, taken);
        QVERIFY(taken);
        const QString differs = difference(painted(rings, rule, size, ratio), direct);
        if (!differs.isEmpty())
            QFAIL(qPrintable(QStringLiteral("shape %1, %2x%3 at %4, %5:%6: %7")
                                 .arg(shape).arg(size.width()).arg(size.height()).arg(ratio)
                                 .arg(rule == Qt::WindingFill ? "winding" : "odd-even")
                                 .arg(described(rings), differs)));
    }
}

// Piles of shapes in many colours, given topmost first to a stack, against the painter painting
// them in order over a ground that shows where nothing is set.
void SolidFillTest::randomStacks()
{
    RandomShapes random(1221);
    for (int pile = 0; pile < 300; ++pile) {
        const QSize size(8 + random.below(40), 8 + random.below(40));
        const qreal ratio = std::array{1.0, 1.5, 2.0}[size_t(random.below(3))];
        // Layers are kept in painting order, the bottom one first.
        struct Layer
        {
            Rings rings;
            Qt::FillRule rule;
            QRgb colour;
        };
        std::vector<Layer> layers;
        for (int n = 1 + random.below(12); n > 0; --n) {
            // Rectangles are left out, so a pile can be smaller than n and even empty.
            Rings rings = random.rings(size);
            if (!paintersRectangle(rings))
                layers.push_back({rings, random.below(2) ? Qt::OddEvenFill : Qt::WindingFill,
                                  0xff000000u | quint32(random.below(1 << 24))});
        }
        QImage expected = blank(size, ratio);
        // Replaces the transparent ground of blank(); a pixel that no layer covers must still be
        // green in both images.
        expected.fill(Qt::green);
        {
            QPainter painter(&expected);
            painter.setPen(Qt::NoPen);
            for (const Layer &layer : layers) {
                painter.setBrush(QColor::fromRgb(layer.colour));
                QPainterPath path;
                path.setFillRule(layer.rule);
                for (const QPolygonF &ring : layer.rings) {
                    path.addPolygon(ring);
                    path.closeSubpath();
                }
                if (layer.rings.size() == 1)
                    painter.drawPolygon(layer.rings.first(), layer.rule);
                else
                    painter.drawPath(path);
            }
        }
        QImage actual = blank(size, ratio);
        actual.fill(Qt::green);
        {
            QPainter painter(&actual);
            std::optional<SolidFill> fill = SolidFill::forPainter(painter);
            QVERIFY(fill);
            // Twice over, so that a second stack on the same lines starts afresh.
            for (int half = 0; half < 2; ++half) {
                // A stack takes its shapes between beginStack() and endStack(), each with its own
                // begin(), rings and fill().
                fill->beginStack();
                // The lower half of the pile goes first and the upper half is laid over it. Of
                // five layers the first stack gets 0 and 1, the second 2 to 4; with one layer the
                // first stack is empty.
                const size_t middle = layers.size() / 2;
                const size_t from = half ? middle : 0, to = half ? layers.size() : middle;
                // Counts down from the topmost layer. The comparison comes before the decrement,
                // so the loop also ends properly when `from` is 0 and the index is unsigned.
                for (size_t i = to; i-- > from;) {
                    fill->begin();
                    for (const QPolygonF &ring : layers[i].rings)
                        QVERIFY(fill->addRing(ring.constData(), ring.size()));
                    fill->fill(layers[i].rule, layers[i].colour);
                }
                fill->endStack();
            }
        }
        const QString differs = difference(expected, actual);
        if (!differs.isEmpty()) {
            QString shown;
            for (const Layer &layer : layers)
                shown += QStringLiteral("\n  %1%2").arg(layer.rule == Qt::WindingFill ? "winding" : "odd-even", described(layer.rings));
            // The message lists every layer with its rule and exact points, from the bottom up.
            QFAIL(qPrintable(QStringLiteral("pile %1, %2x%3 at %4: %5%6").arg(pile).arg(size.width())
                                 .arg(size.height()).arg(ratio).arg(differs, shown)));
        }
    }
}

// The pixmap in onlyPaintersItCanFollow needs a GUI application object, which this macro creates
// before the tests run.
QTEST_MAIN(SolidFillTest)
#include "solidfill_test.moc"
