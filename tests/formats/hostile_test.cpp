// Files built to make the readers work hard, each loaded and drawn into an 800 x 600 box at each
// device pixel ratio a screen may have, in a process of its own, which reports its processor time
// and how much its peak memory grew.
#include "fixtures.h"
#include "hostile.h"
#include "jpegpicture.h"
#include "picturefile.h"
#include "../emulator.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>
#include <iterator>
#include <tuple>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // several times slower, and memory is the sanitizer's
#else
constexpr bool sanitized = false;
#endif

namespace {

double processorSeconds()
{
#ifdef Q_OS_WIN
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto seconds = [](FILETIME t) { return (double(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

// The peak of this program's memory since it started, as ru_maxrss gives it, but not carried
// over from the parent process as ru_maxrss is across exec.
long peakMegabytes()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return long(counters.PeakWorkingSetSize / (1024 * 1024));
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
#endif
}

// The child: load the file as the window does, then draw it as a picture box would.
int play(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const double ratio = QByteArray(argv[3]).toDouble();
    const long peakBefore = peakMegabytes();
    const double start = processorSeconds();
    const std::unique_ptr<Picture> picture = loadPicture(QString::fromLocal8Bit(argv[2]), 96);
    if (picture) {
        const QSize box = picture->naturalSize().boundedTo(QSize(800, 600));
        QImage target(box * ratio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        picture->draw(painter, QPoint(0, 0));
    }
    std::printf("%.3f %ld\n", processorSeconds() - start, peakMegabytes() - peakBefore);
    return 0;
}

} // namespace

class HostileTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndDrawsQuickly_data();
    void loadsAndDrawsQuickly();

private:
    QTemporaryDir m_files;
    std::tuple<int, int, QSize> m_made{-1, -1, QSize()}; // what the file there holds
};

namespace {

// Made one at a time, when its row runs: some are 16 MB.
using Maker = QByteArray (*)(QSize);
const struct
{
    const char *name;
    Maker make;
} files[] = {
    {"122 zig-zags of 32,767 points",
     [](QSize s) { return hostile::zigzagPolygons(s.width(), s.height(), 122, 32767, true); }},
    {"one zig-zag of 32,767 points",
     [](QSize s) { return hostile::zigzagPolygons(s.width(), s.height(), 1, 32767, true); }},
    {"100,000 hatched rectangles",
     [](QSize s) { return hostile::hatchedRectangles(s.width(), s.height(), 100'000); }},
    {"one shape of 4 M random points",
     [](QSize s) { return hostile::randomShape(s.width(), s.height(), 4'000'000); }},
    {"999,998 two-point polygons",
     [](QSize s) { return hostile::twoPointPolygons(s.width(), s.height(), 999'998); }},
    {"200,000 small triangles",
     [](QSize s) { return hostile::tinyTriangles(s.width(), s.height(), 200'000); }},
    {"4 rings of 50,000 points, pen 2 px",
     [](QSize s) { return hostile::wideRings(s.width(), s.height(), 4, 50'000, 2); }},
    {"4 rings of 50,000 points, pen 5 px",
     [](QSize s) { return hostile::wideRings(s.width(), s.height(), 4, 50'000, 5); }},
    // Kept whole, stroked in pieces.
    {"4 rings of 5,000 points, pen 3 px",
     [](QSize s) { return hostile::wideRings(s.width(), s.height(), 4, 5'000, 3); }},
    {"one dotted zig-zag of 1000 points",
     [](QSize s) { return hostile::dottedZigzags(s.width(), s.height(), 1, 1000); }},
    {"66 dotted zig-zags of 1000 points",
     [](QSize s) { return hostile::dottedZigzags(s.width(), s.height(), 66, 1000); }},
    {"66 dotted zig-zags of 30 points",
     [](QSize s) { return hostile::dottedZigzags(s.width(), s.height(), 66, 30); }},
    {"shapes padded with a skipped record to the file limit",
     [](QSize s) { return hostile::paddedMetafile(s.width(), s.height(), 64LL * 1024 * 1024); }},
};

const struct
{
    const char *name;
    QByteArray (*make)();
} jpegs[] = {
    {"JPEG, 2080 arithmetic-coded scans", [] { return hostile::manyScans(512, 512, 2080, true); }},
    {"JPEG, progressive at the scan limit for its size",
     [] { return hostile::manyScans(1400, 1400, 85, true); }},
    {"JPEG, the largest frame", [] {
         QImage largest(2048, 2048, QImage::Format_RGB32);
         largest.fill(Qt::darkCyan);
         return fixtures::encodeJpeg(largest);
     }},
    {"JPEG, noise in one arithmetic-coded scan", [] { return hostile::denseArithmetic(2048, 0); }},
    {"JPEG, noise in one arithmetic-coded scan, a restart after every MCU",
     [] { return hostile::denseArithmetic(2048, 1); }},
    {"JPEG, arithmetic-coded noise at the limit", [] { return hostile::denseArithmetic(800, 0); }},
    {"JPEG, noise in 34 arithmetic-coded scans",
     [] { return hostile::progressiveNoise(2048, true); }},
    {"JPEG, noise in 34 arithmetic-coded scans at the limit",
     [] { return hostile::progressiveNoise(1150, true); }},
    {"JPEG, noise in 34 Huffman-coded scans",
     [] { return hostile::progressiveNoise(2048, false); }},
    {"JPEG, noise in one Huffman-coded scan", [] {
         fixtures::JpegOptions options;
         options.quality = 100;
         return fixtures::encodeJpeg(hostile::noise(2048, 2048), options);
     }},
    {"JPEG padded with comments to the file limit",
     [] { return hostile::padded(hostile::progressiveNoise(2048, false), 64LL * 1024 * 1024); }},
};

// The ratios of the screens a picture box is drawn on; under the sanitizers, where only faults
// count, the ends, as the ratios between draw nothing the two do not.
constexpr double ratios[] = {1, 1.25, 1.5, 2};

bool tried(double ratio)
{
    return !sanitized || ratio == 1 || ratio == 2;
}

} // namespace

void HostileTest::loadsAndDrawsQuickly_data()
{
    QTest::addColumn<int>("metafile"); // index into files, or -1
    QTest::addColumn<int>("jpeg");     // index into jpegs, or -1
    QTest::addColumn<QSize>("size");   // the metafile's natural size
    QTest::addColumn<double>("ratio");

    // Each file at every ratio in turn, so that it is made once; the smaller pictures, the size of
    // the window's largest box, at ratio 1 alone, as the larger ones show what the ratio changes.
    for (const QSize size : {QSize(345, 369), QSize(800, 600)})
        for (int i = 0; i < int(std::size(files)); ++i)
            for (const double ratio : ratios)
                if ((size.width() == 800 || ratio == 1) && tried(ratio))
                    QTest::addRow("%s at %dx%d, ratio %g", files[i].name, size.width(),
                                  size.height(), ratio)
                        << i << -1 << size << ratio;
    for (int i = 0; i < int(std::size(jpegs)); ++i)
        for (const double ratio : ratios)
            if (tried(ratio))
                QTest::addRow("%s, ratio %g", jpegs[i].name, ratio) << -1 << i << QSize() << ratio;
}

void HostileTest::loadsAndDrawsQuickly()
{
    if (underEmulator())
        QSKIP("needs a child process, which QProcess cannot start under qemu-user");
    QFETCH(int, metafile);
    QFETCH(int, jpeg);
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QVERIFY(m_files.isValid());
    const QString path = m_files.filePath(QStringLiteral("picture"));
    const auto made = std::make_tuple(metafile, jpeg, size);
    if (made != m_made) {
        m_made = {};
        const QByteArray file = metafile >= 0 ? files[metafile].make(size) : jpegs[jpeg].make();
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        m_made = made;
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--play"), path, QString::number(ratio)});
    QVERIFY(child.waitForFinished(120'000));
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(figures.size(), 2);
    const double seconds = figures[0].toDouble();
    const long megabytes = figures[1].toLong();
    qInfo("%.3f s, peak memory up %ld MB", seconds, megabytes);
    QVERIFY2(seconds < (sanitized ? 10.0 : 1.0), qPrintable(QStringLiteral("%1 s").arg(seconds)));
    if (!sanitized)
        QVERIFY2(megabytes < 64, qPrintable(QStringLiteral("%1 MB").arg(megabytes)));
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--play") == 0)
        return play(argc, argv);
    QCoreApplication app(argc, argv);
    HostileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hostile_test.moc"
