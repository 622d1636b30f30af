// The pictures on their pages: placed at the box's corner at natural size, cut to the box,
// later boxes over earlier ones, the windowed controls over all of them, decoded only when shown.
#include "quizwindow.h"

#include "jpegpicture.h"
#include "picturebox.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// What a page shows where no picture draws; compared exactly, unlike picture pixels, which go
// through close().
const QRgb skyBlue = qRgb(166, 202, 240);
const QRgb activeCaption = qRgb(153, 180, 209);

// A picture drawn alone on a transparent canvas, so its own pixels can be told from the gaps.
QImage alone(const PictureBox *box)
{
    QImage image(box->picture()->naturalSize(), QImage::Format_ARGB32);
    // Pixels the picture leaves alone keep alpha 0, so callers can take anything below 255 as a
    // gap.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    box->picture()->draw(painter, QPoint(0, 0));
    return image;
}

// Allows a difference of 2 in each colour channel: 100 matches 102 but not 103. Alpha is ignored,
// so gaps have to be sorted out before.
bool close(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
           qAbs(qBlue(a) - qBlue(b)) <= 2;
}

} // namespace

// Expected pixels come from alone(), actual ones from grabPage(). Each test builds its own window,
// so a page turned or locked in one does not carry over to the next.
class PicturesTest : public QObject
{
    Q_OBJECT

    QImage grabPage(QuizWindow &window, int page)
    {
        // Pages count from 1 as in the sheets' names, tab indexes from 0.
        window.pages()->setCurrentIndex(page - 1);
        // RGB32 makes every pixel opaque, so it can be compared directly with the qRgb constants.
        return window.sheet(page)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void everyBoxHasItsPicture()
    {
        quiz::Score score;
        TForm1 form(score);
        const auto boxes = form.findChildren<PictureBox *>();
        QCOMPARE(boxes.size(), 38);
        for (const PictureBox *box : boxes)
            QVERIFY2(box->picture(), qPrintable(box->objectName()));
        // The natural size is the picture's own, not the box's: Image1 is 480 by 457 in a box of
        // 465 by 425.
        QCOMPARE(form.findChild<PictureBox *>("Image25")->picture()->naturalSize(), QSize(364, 527));
        QCOMPARE(form.findChild<PictureBox *>("Image1")->picture()->naturalSize(), QSize(480, 457));
    }

    void decodedOnlyWhenShownAndOnce()
    {
        // The count runs on through the whole process and other tests add to it, so only
        // differences from here mean anything.
        const int start = JpegPicture::decodeCount();
        quiz::Score score;
        // A bare form, since QuizWindow would show page 1 on construction and so decode its
        // picture too early.
        TForm1 form(score);
        QCOMPARE(JpegPicture::decodeCount(), start); // building the window decodes nothing
        // Turned before the form is shown; otherwise page 1 would be painted first and add its
        // picture to the six.
        form.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.grab();
        QCOMPARE(JpegPicture::decodeCount(), start + 6); // the six pictures of page 2 only
        // Painting the same page again must not add to the count, so the decoded pictures have to
        // be kept.
        form.repaint();
        form.grab();
        QCOMPARE(JpegPicture::decodeCount(), start + 6);
        form.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(0);
        form.grab();
        QCOMPARE(JpegPicture::decodeCount(), start + 7);
        form.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(7); // metafiles only
        form.grab();
        QCOMPARE(JpegPicture::decodeCount(), start + 7);
    }

    void largerPictureIsCutToItsBox()
    {
        QuizWindow window;
        const QImage page = grabPage(window, 1);
        auto *box = window.get<PictureBox>("Image1");
        const QImage picture = alone(box);
        QCOMPARE(box->geometry(), QRect(296, 72, 465, 425));
        // Every seventh pixel is enough to notice a shift or a scaling, as page and picture are
        // read at the same offset from the corner.
        for (int y = 0; y < 425; y += 7)
            for (int x = 0; x < 465; x += 7)
                QVERIFY(close(page.pixel(296 + x, 72 + y), picture.pixel(x, y)));
        // nothing of the 15 columns and 32 rows beyond the box
        QCOMPARE(page.pixel(296 + 465 + 2, 200), skyBlue);
        // Row 499 is past the box, whose last row is 496, but an uncut picture would reach down to
        // row 528.
        QCOMPARE(page.pixel(400, 72 + 425 + 2), skyBlue);
    }

    void smallerPictureLeavesItsStrips()
    {
        QuizWindow window;
        const QImage page = grabPage(window, 4);
        auto *box = window.get<PictureBox>("Image16");
        QCOMPARE(box->picture()->naturalSize(), QSize(74, 128));
        const QRect r = box->geometry();
        // QRect's right() and bottom() are the last pixels inside, hence <= in these loops.
        for (int y = r.top(); y <= r.bottom(); y += 4)
            for (int x = r.left() + 74; x <= r.right(); x += 4)
                QCOMPARE(page.pixel(x, y), skyBlue); // the strip to the right
        for (int x = r.left(); x < r.left() + 74; x += 4)
            QCOMPARE(page.pixel(x, r.top() + 128 + 5), skyBlue); // and below
        QVERIFY(page.pixel(r.left() + 37, r.top() + 64) != skyBlue); // not centred: drawn at the corner
    }

    // Where both pictures draw, the one created later shows.
    void laterBoxOverEarlier_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("over");
        QTest::newRow("pineapple over rose") << 8 << "Image25" << "Image8";
        QTest::newRow("baskets over cake") << 9 << "Image37" << "Image38";
    }

    void laterBoxOverEarlier()
    {
        QFETCH(int, page);
        QFETCH(QString, under);
        QFETCH(QString, over);
        QuizWindow window;
        const QImage grabbed = grabPage(window, page);
        auto *lower = window.get<PictureBox>(under);
        auto *upper = window.get<PictureBox>(over);
        const QImage lowerAlone = alone(lower);
        const QImage upperAlone = alone(upper);
        // Box geometry is relative to the sheet, as is the grab. If the boxes do not meet, the
        // loops do not run and the final count fails the test.
        const QRect both = lower->geometry().intersected(upper->geometry()).intersected(grabbed.rect());
        int contested = 0;
        for (int y = both.top(); y <= both.bottom(); ++y) {
            for (int x = both.left(); x <= both.right(); ++x) {
                const QPoint inLower = QPoint(x, y) - lower->pos();
                const QPoint inUpper = QPoint(x, y) - upper->pos();
                // A box may be larger than its picture, and reading a pixel outside an image is
                // invalid.
                if (!lowerAlone.rect().contains(inLower) || !upperAlone.rect().contains(inUpper))
                    continue;
                const QRgb a = lowerAlone.pixel(inLower), b = upperAlone.pixel(inUpper);
                // A gap in either picture, or two nearly equal colours, cannot tell which one is
                // on top.
                if (qAlpha(a) < 255 || qAlpha(b) < 255 || close(a, b))
                    continue;
                // childAt() gives null where it finds no child, which here counts as nothing lying
                // over the pictures.
                QWidget *top = window.sheet(page)->childAt(x, y);
                if (top && top != upper && top != lower)
                    continue; // a tag or a control lies over both
                ++contested;
                QVERIFY2(close(grabbed.pixel(x, y), b), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        // Without a minimum the test would pass even if every pixel had been skipped.
        QVERIFY2(contested > 20, "the pictures should meet somewhere");
    }

    // Each tag lies over its picture: where the picture draws inside the tag, the tag shows.
    void tagsOverTheirPictures_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("picture");
        QTest::newRow("1") << "Panel20" << "Image24";
        QTest::newRow("2") << "Panel21" << "Image8";
        QTest::newRow("4") << "Panel23" << "Image31";
        QTest::newRow("6") << "Panel25" << "Image27";
        QTest::newRow("7") << "Panel26" << "Image25";
    }

    void tagsOverTheirPictures()
    {
        QFETCH(QString, tag);
        QFETCH(QString, picture);
        QuizWindow window;
        const QImage page = grabPage(window, 8);
        auto *label = window.get<QLabel>(tag);
        auto *box = window.get<PictureBox>(picture);
        const QImage drawn = alone(box);
        // Leaves out two pixels along each side, so the tag's edge is not counted.
        const QRect inner = label->geometry().adjusted(2, 2, -2, -2);
        int covered = 0, showsTag = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QPoint p = QPoint(x, y) - box->pos();
                // Only where the picture is opaque does the tag's colour prove that the tag lies
                // above it.
                if (drawn.rect().contains(p) && qAlpha(drawn.pixel(p)) == 255) {
                    ++covered;
                    showsTag += page.pixel(x, y) == activeCaption;
                }
            }
        }
        QVERIFY2(covered > 5, "the tag should lie on its picture");
        // Integer arithmetic rounds the limit down: with 6 covered pixels it is 48 / 10 = 4, so at
        // least 5 must show the tag.
        QVERIFY(showsTag > covered * 8 / 10); // all but the caption's own pixels
    }

    void lockedPageShowsItsPicturesUnchanged()
    {
        QuizWindow window;
        // Only rows 62 to 459 are compared, so changes elsewhere on the page do not matter.
        const QRect pictures(0, 62, window.sheet(8)->width(), 398);
        const QImage before = grabPage(window, 8).copy(pictures);
        QTest::mouseClick(window.get<QPushButton>("BitBtn10"), Qt::LeftButton);
        QVERIFY(!window.sheet(8)->isEnabled());
        // Confirming can turn to another page; grabPage() goes back to page 8 before the second
        // grab.
        const QImage after = grabPage(window, 8).copy(pictures);
        QCOMPARE(after, before);
    }

    void pageArtifacts()
    {
        QuizWindow window;
        // save() does not create directories, so this has to come first; an existing one is no
        // error.
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        for (int page = 1; page <= 9; ++page)
            QVERIFY(grabPage(window, page).save(QStringLiteral(ARTIFACTS_DIR "/pictures-page%1.png").arg(page)));
    }
};

// This main applies the classic look before any window is built, which QTEST_MAIN would not do.
QUIZ_TEST_MAIN(PicturesTest)
#include "pictures_test.moc"
