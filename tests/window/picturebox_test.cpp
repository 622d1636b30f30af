/*
 * Puts a PictureBox on a plain coloured page, grabs the page as an image and compares single
 * pixels, to pin down where the picture lands, what is cut and what shows through. The test
 * picture encodes each pixel's position in its colour, so a wrong offset or scale gives a wrong
 * colour. Boxes are added before the page is grabbed or shown, because Qt leaves a child added to
 * a visible parent hidden.
 */
#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {

// Each pixel names its own column and row, so a grab tells which part of a picture shows.
class PatternPicture : public Picture
{
public:
    // Column and row go into 8-bit channels, so a side may be at most 256 pixels; beyond that the
    // colours repeat.
    PatternPicture(QSize size, int blue) : m_image(size, QImage::Format_RGB32)
    {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                m_image.setPixel(x, y, qRgb(x, y, blue));
    }
    QSize naturalSize() const override { return m_image.size(); }
    void draw(QPainter &painter, const QPoint &topLeft) const override
    {
        painter.drawImage(topLeft, m_image);
    }

private:
    QImage m_image;
};

QColor pattern(int x, int y, int blue)
{
    return QColor(x, y, blue);
}

class Surface : public QWidget
{
public:
    explicit Surface(QColor colour, QWidget *parent = nullptr) : QWidget(parent)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        // Without this a child Surface would not paint its own colour, and its parent's would show
        // through.
        setAutoFillBackground(true);
    }
    QList<QPoint> presses;

protected:
    // The base handler is not called, so the event stays accepted and a press on a child Surface
    // is not passed on to its parent's list.
    void mousePressEvent(QMouseEvent *event) override { presses.append(event->position().toPoint()); }
};

const QColor sky(166, 202, 240);
const QColor frame(90, 20, 20);

// The page owns the box through Qt's parent link. Siblings stack in the order of these calls, the
// last on top.
PictureBox *addBox(QWidget *page, QRect geometry, QSize picture, int blue)
{
    auto *box = new PictureBox(page);
    box->setGeometry(geometry);
    box->setPicture(std::make_unique<PatternPicture>(picture, blue));
    return box;
}

} // namespace

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void largerPictureIsCut();
    void smallerPictureLeavesStripsUnpainted();
    void laterBoxIsDrawnOverEarlier();
    void negativePositionIsCutAtThePageEdge();
    void mouseGoesToWhatLiesBeneath();
};

void PictureBoxTest::largerPictureIsCut()
{
    Surface page(sky);
    page.resize(120, 100);
    addBox(&page, QRect(10, 20, 30, 25), QSize(50, 40), 1);
    const QImage shot = page.grab().toImage();

    QCOMPARE(shot.pixelColor(10, 20), pattern(0, 0, 1));
    QCOMPARE(shot.pixelColor(39, 44), pattern(29, 24, 1)); // the box's last pixel, not shrunk
    // Uncut, the picture would show pattern(30, 10, 1) here and pattern(10, 25, 1) at the next
    // point.
    QCOMPARE(shot.pixelColor(40, 30), sky);
    QCOMPARE(shot.pixelColor(20, 45), sky);
}

void PictureBoxTest::smallerPictureLeavesStripsUnpainted()
{
    Surface page(sky);
    page.resize(120, 100);
    addBox(&page, QRect(10, 20, 60, 50), QSize(20, 15), 1);
    const QImage shot = page.grab().toImage();

    QCOMPARE(shot.pixelColor(10, 20), pattern(0, 0, 1)); // at the top-left, not centred
    QCOMPARE(shot.pixelColor(29, 34), pattern(19, 14, 1));
    QCOMPARE(shot.pixelColor(30, 25), sky); // right strip
    QCOMPARE(shot.pixelColor(69, 69), sky);
    QCOMPARE(shot.pixelColor(15, 35), sky); // bottom strip
}

void PictureBoxTest::laterBoxIsDrawnOverEarlier()
{
    Surface page(sky);
    page.resize(120, 100);
    addBox(&page, QRect(0, 0, 60, 60), QSize(60, 60), 1);
    addBox(&page, QRect(30, 30, 60, 60), QSize(20, 20), 2);
    const QImage shot = page.grab().toImage();

    QCOMPARE(shot.pixelColor(35, 35), pattern(5, 5, 2));  // the later picture on top
    QCOMPARE(shot.pixelColor(55, 55), pattern(55, 55, 1)); // the earlier one through its strip
    QCOMPARE(shot.pixelColor(25, 25), pattern(25, 25, 1));
    QCOMPARE(shot.pixelColor(70, 70), sky);
}

void PictureBoxTest::negativePositionIsCutAtThePageEdge()
{
    Surface window(frame);
    window.resize(160, 120);
    auto *page = new Surface(sky, &window);
    page->setGeometry(20, 10, 100, 80);
    // The page clips columns 0 to 9 on the left and rows 30 to 39 at the bottom. Page point (0,
    // 50) is window point (20, 60).
    addBox(page, QRect(-10, 50, 40, 40), QSize(40, 40), 3);
    const QImage shot = window.grab().toImage();

    QCOMPARE(shot.pixelColor(20, 60), pattern(10, 0, 3)); // from the picture's 11th column
    QCOMPARE(shot.pixelColor(49, 89), pattern(39, 29, 3)); // down to the page's last row
    QCOMPARE(shot.pixelColor(19, 60), frame);
    QCOMPARE(shot.pixelColor(30, 90), frame);
}

void PictureBoxTest::mouseGoesToWhatLiesBeneath()
{
    // An earlier sibling under the box gets the click, not just the page by propagation.
    Surface page(sky);
    page.resize(120, 100);
    auto *beneath = new Surface(frame, &page);
    beneath->setGeometry(20, 20, 40, 40);
    addBox(&page, QRect(10, 10, 80, 80), QSize(80, 80), 1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Sent to the window rather than to a widget, so that Qt itself finds the receiver. Point (30,
    // 35) lies in both siblings and is (10, 15) inside the one beneath.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(30, 35));
    QCOMPARE(beneath->presses, QList<QPoint>{QPoint(10, 15)});
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(80, 80));
    QCOMPARE(page.presses, QList<QPoint>{QPoint(80, 80)});
}

QTEST_MAIN(PictureBoxTest)
#include "picturebox_test.moc"
