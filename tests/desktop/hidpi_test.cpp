// The window on a high-density screen (run with QT_SCALE_FACTOR): the layout in logical pixels
// must be the one of a standard screen, and the pictures and texts drawn at device resolution.
// The standard-screen layout comes from this same program, started again at scale 1.

#include "quizwindow.h"

#include "picturebox.h"
#include "../emulator.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr auto dumpVariable = "QUIZ_HIDPI_REFERENCE";
const QList<int> grabbedPages{6, 8};

// A name that is the same in every run: object names where the form gives them, else the
// class and the place among the parent's children.
QString keyOf(const QWidget *widget, const QWidget *root)
{
    QStringList parts;
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty()) {
            const QObjectList siblings = w->parent()->children();
            part = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(siblings.indexOf(const_cast<QWidget *>(w)));
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Whether a control's text has the room it asks for.
bool textFits(const QWidget *widget)
{
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(widget->width()) <= widget->height() &&
               widget->minimumSizeHint().width() <= widget->width();
    const QSize needed = widget->sizeHint();
    return needed.width() <= widget->width() && needed.height() <= widget->height();
}

bool hasText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().isEmpty();
    return false;
}

// Everything visible with each page in front: places in the window, and which texts fit.
QJsonObject layoutOf(QuizWindow &window)
{
    QJsonObject pages;
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        window.pages()->setCurrentWidget(window.sheet(page));
        QCoreApplication::processEvents();
        QJsonObject widgets;
        for (QWidget *widget : window.form.findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(&window.form))
                continue;
            QRect r(widget->mapTo(&window.form, QPoint(0, 0)), widget->size());
            // What fills the window follows the window's size, which the platform's frame sets.
            if (r.size() == window.form.size())
                r.setSize(QSize(0, 0));
            QJsonArray entry{r.x(), r.y(), r.width(), r.height()};
            if (hasText(widget))
                entry.append(textFits(widget));
            widgets.insert(keyOf(widget, &window.form), entry);
        }
        auto *tabs = window.pages()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect r = tabs->tabRect(i);
            widgets.insert(QStringLiteral("tab %1").arg(i + 1), QJsonArray{r.x(), r.y(), r.width(), r.height()});
        }
        pages.insert(QString::number(page), widgets);
    }
    return pages;
}

QRect rectOf(const QJsonArray &entry)
{
    return QRect(entry[0].toInt(), entry[1].toInt(), entry[2].toInt(), entry[3].toInt());
}

// Pairs of visible controls that share pixels, named "a | b".
QSet<QString> overlapsOf(const QJsonObject &widgets)
{
    QSet<QString> pairs;
    const QStringList keys = widgets.keys();
    for (int i = 0; i < keys.size(); ++i) {
        for (int j = i + 1; j < keys.size(); ++j) {
            // A control always lies within its parent; only other pairs say anything.
            if (keys[j].startsWith(keys[i] + QLatin1Char('/')) || keys[i].startsWith(keys[j] + QLatin1Char('/')))
                continue;
            if (rectOf(widgets[keys[i]].toArray()).intersects(rectOf(widgets[keys[j]].toArray())))
                pairs.insert(keys[i] + QStringLiteral(" | ") + keys[j]);
        }
    }
    return pairs;
}

int writeReference(const QString &folder)
{
    QuizWindow window;
    QJsonObject reference{{QStringLiteral("pages"), layoutOf(window)}};
    QFile file(QDir(folder).filePath(QStringLiteral("layout.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(reference).toJson()) < 0)
        return 1;
    for (int page : grabbedPages) {
        window.pages()->setCurrentWidget(window.sheet(page));
        QCoreApplication::processEvents();
        if (!window.sheet(page)->grab().save(QDir(folder).filePath(QStringLiteral("page%1.png").arg(page))))
            return 1;
    }
    return 0;
}

// The mean over the pixels that `mask` keeps of the summed differences of the three channels.
double meanDifference(const QImage &a, const QImage &b, const QImage &mask)
{
    qint64 sum = 0, count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!qAlpha(mask.pixel(x, y)))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++count;
        }
    }
    return count ? double(sum) / double(count) : 0.0;
}

// Device pixels whose 2 x 2 block (one logical pixel at scale 2) is not one colour: zero for
// anything drawn at standard density and blown up.
int mixedBlocks(const QImage &image)
{
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                ++mixed;
        }
    }
    return mixed;
}

// Pixels that differ from their right or lower neighbour.
int edgePixels(const QImage &image)
{
    int edges = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p)
                ++edges;
        }
    }
    return edges;
}

QImage deviceCopy(const QPixmap &grab, const QRect &logical, qreal scale)
{
    const QRect device(qRound(logical.x() * scale), qRound(logical.y() * scale),
                       qRound(logical.width() * scale), qRound(logical.height() * scale));
    return grab.toImage().copy(device).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class HighDensityTest : public QObject
{
    Q_OBJECT

    qreal m_scale = 1.0;
    QTemporaryDir m_reference;
    QJsonObject m_pages;

private slots:
    void initTestCase()
    {
        if (underEmulator())
            QSKIP("needs a child process for the reference layout, which QProcess cannot start under qemu-user");
        m_scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QVERIFY2(m_scale > 1.0, "run with QT_SCALE_FACTOR above 1");
        QVERIFY(m_reference.isValid());
        QProcess standard;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        env.insert(QString::fromLatin1(dumpVariable), m_reference.path());
        standard.setProcessEnvironment(env);
        standard.setProcessChannelMode(QProcess::ForwardedChannels);
        standard.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(standard.waitForFinished(60000));
        QCOMPARE(standard.exitCode(), 0);
        QFile file(m_reference.filePath(QStringLiteral("layout.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_pages = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("pages")].toObject();
        QCOMPARE(m_pages.size(), quiz::AnswerKey::pageCount);
    }

    void screenIsDense()
    {
        QuizWindow window;
        QCOMPARE(window.form.devicePixelRatio(), m_scale);
        const QPixmap grab = window.sheet(8)->grab();
        QCOMPARE(grab.devicePixelRatio(), m_scale);
        QCOMPARE(grab.size(), (QSizeF(window.sheet(8)->size()) * m_scale).toSize());
    }

    void layoutIsTheStandardOne_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page)
            QTest::addRow("page %d", page) << page;
    }

    // Same places in logical pixels, no new overlap, and every text that had its room keeps it.
    void layoutIsTheStandardOne()
    {
        QFETCH(int, page);
        QuizWindow window;
        const QJsonObject dense = layoutOf(window)[QString::number(page)].toObject();
        const QJsonObject standard = m_pages[QString::number(page)].toObject();
        const QStringList denseKeys = dense.keys(), standardKeys = standard.keys();
        QCOMPARE(denseKeys, standardKeys); // keys() comes sorted
        QStringList moved, crowded;
        for (const QString &key : standardKeys) {
            const QJsonArray was = standard[key].toArray(), is = dense[key].toArray();
            if (rectOf(was) != rectOf(is))
                moved << QStringLiteral("%1 %2,%3 %4x%5 -> %6,%7 %8x%9").arg(key).arg(was[0].toInt()).arg(was[1].toInt())
                             .arg(was[2].toInt()).arg(was[3].toInt()).arg(is[0].toInt()).arg(is[1].toInt())
                             .arg(is[2].toInt()).arg(is[3].toInt());
            if (was.size() > 4 && was[4].toBool() && !is[4].toBool())
                crowded << key;
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("; "))));
        QVERIFY2(crowded.isEmpty(), qPrintable(QStringLiteral("text no longer fits: ") + crowded.join(QStringLiteral(", "))));
        const QSet<QString> newOverlaps = overlapsOf(dense) - overlapsOf(standard);
        QVERIFY2(newOverlaps.isEmpty(), qPrintable(QStringList(newOverlaps.begin(), newOverlaps.end()).join(QStringLiteral("; "))));
    }

    // Each metafile in the window must match its own replay at device resolution, and be
    // clearly closer to it than a standard-density drawing blown up, smoothly or not.
    void metafilesAtDeviceResolution_data()
    {
        QTest::addColumn<int>("page");
        QTest::addRow("page 8") << 8;
        QTest::addRow("page 9") << 9;
    }

    void metafilesAtDeviceResolution()
    {
        QFETCH(int, page);
        QuizWindow window;
        QWidget *sheet = window.sheet(page);
        window.pages()->setCurrentWidget(sheet);
        QCoreApplication::processEvents();
        const QPixmap grab = sheet->grab();
        QDir(QStringLiteral(ARTIFACTS_DIR)).mkpath(QStringLiteral("."));
        grab.save(QStringLiteral(ARTIFACTS_DIR "/page%1-at-%2.png").arg(page).arg(m_scale));
        const QColor ground = sheet->palette().color(sheet->backgroundRole());

        int compared = 0;
        for (PictureBox *box : sheet->findChildren<PictureBox *>()) {
            // Only where nothing else lies over or under the box is the picture alone on view.
            const QRect boxRect = box->geometry() & sheet->rect();
            QRegion alone(boxRect);
            for (QWidget *other : sheet->findChildren<QWidget *>()) {
                if (other != box && other->isVisible() && other->parentWidget() == sheet)
                    alone -= other->geometry();
            }
            if (alone.isEmpty() || !box->picture())
                continue;

            auto render = [&](qreal scale) {
                QImage image((QSizeF(boxRect.size()) * scale).toSize(), QImage::Format_RGB32);
                image.setDevicePixelRatio(scale);
                image.fill(ground);
                QPainter painter(&image);
                painter.translate(box->pos() - boxRect.topLeft());
                box->picture()->draw(painter, QPoint(0, 0));
                return image;
            };
            const QImage truth = render(m_scale);
            const QImage standard = render(1.0);
            const QSize size = truth.size();
            const QImage blocky = standard.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage smooth = standard.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

            QImage mask(size, QImage::Format_ARGB32);
            mask.fill(Qt::transparent);
            {
                QPainter painter(&mask);
                painter.scale(m_scale, m_scale);
                painter.translate(-boxRect.topLeft());
                for (const QRect &r : alone)
                    painter.fillRect(r.adjusted(1, 1, -1, -1), Qt::black); // keep off the seams
            }
            const QImage shown = deviceCopy(grab, boxRect, m_scale);
            QCOMPARE(shown.size(), size);
            const double error = meanDifference(shown, truth, mask);
            const double blownUp = std::min(meanDifference(blocky, truth, mask), meanDifference(smooth, truth, mask));
            QVERIFY2(blownUp > 0.0, qPrintable(box->objectName() + QStringLiteral(" has no edges to compare")));
            QVERIFY2(error < 0.25 * blownUp,
                     qPrintable(QStringLiteral("%1: off by %2 per pixel, a blown-up drawing by %3")
                                    .arg(box->objectName()).arg(error).arg(blownUp)));
            ++compared;
        }
        QVERIFY(compared > 0);
    }

    // At scale 2 every logical pixel is four device pixels; text drawn at standard density and
    // blown up would leave each block one colour.
    void textsAtDeviceResolution_data()
    {
        QTest::addColumn<int>("page");
        for (int page : grabbedPages)
            QTest::addRow("page %d", page) << page;
    }

    void textsAtDeviceResolution()
    {
        QFETCH(int, page);
        if (!qFuzzyCompare(m_scale, 2.0))
            QSKIP("the block count needs whole device pixels per logical pixel");
        QuizWindow window;
        QWidget *sheet = window.sheet(page);
        window.pages()->setCurrentWidget(sheet);
        QCoreApplication::processEvents();
        const QPixmap grab = sheet->grab();
        const QImage standardGrab(m_reference.filePath(QStringLiteral("page%1.png").arg(page)));
        QVERIFY(!standardGrab.isNull());
        int texts = 0;
        for (QWidget *widget : sheet->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !hasText(widget))
                continue;
            // Inside the bevels, whose straight lines fill whole blocks at any density.
            const QRect r = QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size()).adjusted(3, 3, -3, -3);
            const int standardEdges = edgePixels(standardGrab.copy(r).convertToFormat(QImage::Format_RGB32));
            const int mixed = mixedBlocks(deviceCopy(grab, r, m_scale));
            // Sharp text at scale 2 splits half or more as many blocks as it has edge pixels at scale 1.
            QVERIFY2(mixed * 4 >= standardEdges,
                     qPrintable(QStringLiteral("%1: %2 mixed blocks against %3 edge pixels at standard density")
                                    .arg(keyOf(widget, sheet)).arg(mixed).arg(standardEdges)));
            ++texts;
        }
        QVERIFY(texts > 0);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpClassicLook(app);
    if (qEnvironmentVariableIsSet(dumpVariable))
        return writeReference(qEnvironmentVariable(dumpVariable));
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
