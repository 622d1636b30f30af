/*
 * Renders a fixed table of pictures and saves each as a JPEG named after its entry.
 * makeJpegPictures walks the table, render calls the entry's paint function and shrinks the
 * result, and writeJpeg encodes it. Paint functions return nothing, so trouble comes back through
 * the shared list art::problems(), which is cleared before a picture is rendered and read
 * afterwards.
 */
#include "jpeg_art.h"
#include "jpeg_scenes.h"
#include "jpeg_writer.h"
#include "makers.h"

#include <QImage>

#include <cstdio>

namespace {

struct JpegPicture {
    const char *name;
    int width;
    int height;
    void (*paint)(QPainter &);
};

// Natural sizes are those of the picture boxes' design; the boxes never scale them.
const JpegPicture pictures[] = {
    {"Image1", 480, 457, scenes::lifebuoy},
    {"Image2", 150, 147, scenes::floppy},
    {"Image11", 141, 150, scenes::computer},
    {"Image12", 200, 150, scenes::printer},
    {"Image13", 150, 150, scenes::rosesDvd},
    {"Image14", 150, 193, scenes::toyAlarmClock},
    {"Image10", 229, 157, scenes::mouse},
    {"Image3", 250, 324, scenes::cookware},
    {"Image4", 128, 115, scenes::notepad},
    {"Image15", 86, 128, scenes::pencilStub},
    {"Image16", 74, 128, scenes::exerciseBook},
    {"Image17", 128, 116, scenes::writingPencil},
    {"Image18", 97, 128, scenes::notebook},
    {"Image19", 128, 120, scenes::scissors},
    {"Image5", 400, 266, scenes::shapeBoard},
    {"Image6", 334, 500, scenes::gymnast},
    {"Image20", 220, 173, scenes::hares},
    {"Image21", 200, 150, scenes::kitten},
    {"Image7", 183, 175, scenes::aquariumPlanted},
    {"Image22", 201, 166, scenes::aquariumGrown},
    {"Image23", 185, 185, scenes::aquariumHalf},
};

// Drawn at four times the size and reduced, which smooths the clip art's hairlines and edges.
constexpr int supersample = 4;

QImage render(const JpegPicture &picture)
{
    // Image1, 480 by 457, is painted on 1920 by 1828 pixels. The format has no transparency, so
    // the white fill shows wherever paint draws nothing.
    QImage large(picture.width * supersample, picture.height * supersample, QImage::Format_RGB32);
    large.fill(Qt::white);
    QPainter p(&large);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(supersample, supersample);
    picture.paint(p);
    // Painting has to end before the pixels are read; p would otherwise stay active on the image
    // until the function returns.
    p.end();
    return large.scaled(picture.width, picture.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool makeJpegPictures(const QDir &out)
{
    bool ok = true;
    for (const JpegPicture &picture : pictures) {
        art::problems().clear();
        const QImage image = render(picture);
        for (const QString &problem : art::problems())
            std::fprintf(stderr, "picture-maker: %s: %s\n", picture.name, qPrintable(problem));
        QString error;
        const QString path = out.filePath(QString::fromLatin1(picture.name) + QStringLiteral(".jpg"));
        // A picture with problems is not written, so a file already at that path stays as it was.
        // The loop goes on, and one run reports on the whole table.
        if (!art::problems().isEmpty()) {
            ok = false;
        } else if (!writeJpeg(image, path, &error)) {
            std::fprintf(stderr, "picture-maker: %s\n", qPrintable(error));
            ok = false;
        }
    }
    return ok;
}
