// Our decoding of each built-in JPEG against the minimal libjpeg loop, in instructions, which the
// machine's load does not move: at these sizes (a tenth of a millisecond) times are mostly noise.
// Run plainly it runs itself under callgrind and prints table rows; with --count it decodes
// each picture once each way between callgrind's marks.
#include "jpegloop.h"
#include "spawn.h"
#include "table.h"

#include "jpegpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

#include "callgrindmarks.h"

namespace {

QStringList builtInJpegs()
{
    QStringList names = QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.jpg")});
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).baseName().mid(5).toInt() < QFileInfo(b).baseName().mid(5).toInt();
    });
    return names;
}

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no picture %s", qPrintable(name));
    return file.readAll();
}

int count()
{
    for (const QString &name : builtInJpegs()) {
        const QByteArray data = resource(name);
        const std::string label = QFileInfo(name).baseName().toStdString();
        // Each way once beforehand, so that neither pays for the library's first use.
        JpegPicture::fromData(data, name)->image();
        minimalJpegDecode(data, JCS_EXT_BGRX);
        auto picture = JpegPicture::fromData(data, name);
        CALLGRIND_ZERO_STATS;
        const bool decoded = !picture->image().isNull();
        CALLGRIND_DUMP_STATS_AT(("ours " + label).c_str());
        if (!decoded || picture->image().format() != QImage::Format_RGB32)
            qFatal("%s: not decoded as the loop decodes it", qPrintable(name));
        CALLGRIND_ZERO_STATS;
        minimalJpegDecode(data, JCS_EXT_BGRX);
        CALLGRIND_DUMP_STATS_AT(("loop " + label).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--count")
        return count();
    if (!haveValgrind())
        return 0;
    auto counts = instructionCounts({argv[0], "--count"});
    for (const QString &name : builtInJpegs()) {
        const std::string label = QFileInfo(name).baseName().toStdString();
        const double ours = double(counts["ours " + label]), loop = double(counts["loop " + label]);
        if (ours <= 0 || loop <= 0) {
            std::fprintf(stderr, "no counts for %s\n", label.c_str());
            return 2;
        }
        printRow("JPEG decode, " + label + ", instructions against a minimal libjpeg loop",
                 format("%.3f M", ours / 1e6), format("%.3f M", loop / 1e6),
                 format("%.3fx", ours / loop), "<= 1.05x", verdict(ours / loop <= 1.05));
    }
    return 0;
}
