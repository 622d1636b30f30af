// Usage: picture-maker [output folder]   (default: the source tree's pictures/)
#include "makers.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Must precede the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PICTURES_DIR);
    QDir out(outPath);
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "picture-maker: cannot create %s\n", qPrintable(outPath));
        return 1;
    }
    // Both results are stored first, so the metafiles are still made after a JPEG failure.
    const bool jpegs = makeJpegPictures(out);
    const bool metafiles = makeMetafilePictures(out);
    return jpegs && metafiles ? 0 : 1;
}
