// What the quiz draws, written out so that two builds of it can be compared pixel for pixel: each
// page of the window as it first comes to the front, the end screen after a full-marks attempt,
// each picture alone at its natural size on either kind of canvas its box paints on, and a text
// sample in each of the window's fonts.
// Usage: render OUT_DIR
//        render --compare REFERENCE_DIR OTHER_DIR   (status 1 on a difference, see compare())
#include "answering.h"
#include "quizwindow.h"

#include "picturebox.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

bool save(const QImage &image, const QString &dir, const QString &name)
{
    if (image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
        return true;
    std::fprintf(stderr, "cannot write %s/%s.png\n", qPrintable(dir), qPrintable(name));
    return false;
}

// A full-marks attempt, as the flow test plays it, by clicks and typing. Returns its total by the key.
std::int32_t answerEverythingRight(QuizWindow &window)
{
    const quiz::AnswerKey key;
    std::int32_t total = 0;
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        const quiz::AnswerState answer = keyed::fullMarks(key.entry(page));
        giveAnswer(window.sheet(page), key.entry(page), answer);
        total += key.points(page, answer);
        QTest::mouseClick(window.sheet(page)->findChild<QPushButton *>(), Qt::LeftButton);
    }
    return total;
}

int render(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return 1;
    bool written = true;
    QuizWindow window;
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        window.pages()->setCurrentIndex(page - 1);
        written &= save(window.form.grab().toImage(), dir, QStringLiteral("page%1").arg(page, 2, 10, QLatin1Char('0')));
    }
    for (const PictureBox *box : window.form.findChildren<PictureBox *>()) {
        for (const auto format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage image(box->picture()->naturalSize(), format);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            box->picture()->draw(painter, QPoint(0, 0));
            painter.end();
            const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
            written &= save(image, dir, box->objectName() + (premultiplied ? "-premultiplied" : ""));
        }
    }

    // The same words in each font the window uses, drawn by Qt alone on the window's colour: where
    // the pages differ only where this does, the difference is the platform's Qt's own text drawing.
    QStringList fonts;
    for (const QWidget *widget : window.form.findChildren<QWidget *>()) {
        if (!fonts.contains(widget->font().key()))
            fonts << widget->font().key();
    }
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        QFont font;
        font.fromString(fonts[i]);
        QImage image(640, 3 * QFontMetrics(font).height(), QImage::Format_RGB32);
        image.fill(QColor(166, 202, 240));
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::TextWordWrap,
                         QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                        "ЁЖИК В ТУМАНЕ 0123456789 !?\"%,.;:"));
        painter.end();
        written &= save(image, dir, QStringLiteral("text%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }

    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    window.pages()->setCurrentIndex(0);
    const std::int32_t total = answerEverythingRight(window);
    if (window.score.value() != total) {
        std::fprintf(stderr, "the full-marks attempt scored %d, not %d\n", window.score.value(), total);
        return 1;
    }
    written &= save(window.form.grab().toImage(), dir, QStringLiteral("end"));
    std::printf("rendered into %s\n", qPrintable(dir));
    return written ? 0 : 1;
}

// The pictures must be drawn the same to the pixel. So must the pages, but for text: where Qt's
// own text drawing rounds its edges otherwise on a platform (the text samples show it), the pages
// may differ by one level of a colour channel, no more.
int compare(const QString &reference, const QString &other)
{
    const QStringList names = QDir(reference).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    const QStringList others = QDir(other).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty() || names != others) {
        std::fprintf(stderr, "the renders differ in their files: %s | %s\n", qPrintable(names.join(' ')),
                     qPrintable(others.join(' ')));
        return 1;
    }
    struct Difference
    {
        QString name;
        qint64 pixels = 0;
        int most = 0; // the largest difference in one channel
    };
    QList<Difference> differences;
    for (const QString &name : names) {
        const QImage a = QImage(reference + '/' + name).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(other + '/' + name).convertToFormat(QImage::Format_ARGB32);
        if (a.isNull() || a.size() != b.size()) {
            std::fprintf(stderr, "%s: %dx%d against %dx%d\n", qPrintable(name), a.width(), a.height(), b.width(),
                         b.height());
            differences.append({name, 1, 255});
            continue;
        }
        Difference d{name};
        QPoint first;
        for (int y = 0; y < a.height(); ++y) {
            const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (p[x] == q[x])
                    continue;
                if (d.pixels++ == 0)
                    first = QPoint(x, y);
                d.most = std::max({d.most, qAbs(qRed(p[x]) - qRed(q[x])), qAbs(qGreen(p[x]) - qGreen(q[x])),
                                   qAbs(qBlue(p[x]) - qBlue(q[x])), qAbs(qAlpha(p[x]) - qAlpha(q[x]))});
            }
        }
        if (d.pixels) {
            std::printf("%s: %lld pixels differ, by %d at most, the first at (%d, %d): #%08x against #%08x\n",
                        qPrintable(name), static_cast<long long>(d.pixels), d.most, first.x(), first.y(),
                        a.pixel(first), b.pixel(first));
            differences.append(d);
        }
    }
    const bool textDiffers = std::any_of(differences.cbegin(), differences.cend(),
                                         [](const Difference &d) { return d.name.startsWith(QLatin1String("text")); });
    int failing = 0;
    for (const Difference &d : differences) {
        if (d.name.startsWith(QLatin1String("text")))
            continue;
        if (d.name.startsWith(QLatin1String("Image")) || !textDiffers || d.most > 1) {
            std::fprintf(stderr, "FAIL %s differs\n", qPrintable(d.name));
            ++failing;
        }
    }
    std::printf("%lld files compared, %lld differ%s; %d beyond what Qt's own text drawing explains\n",
                static_cast<long long>(names.size()), static_cast<long long>(differences.size()),
                textDiffers ? " (Qt draws text otherwise here)" : "", failing);
    return failing ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--compare") == 0) {
        QCoreApplication app(argc, argv); // reading PNG files needs no screen
        return compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: render OUT_DIR | render --compare REFERENCE_DIR OTHER_DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    setUpClassicLook(app);
    return render(QString::fromLocal8Bit(argv[1]));
}
