/*
 * Turns each composed picture into a .wmf file in the output folder. The flattened shapes go to a
 * MetafileWriter, one writer per picture, and its finished bytes are written in one call. A
 * failing picture is reported and makes the result false, but the loop continues with the next.
 */
#include "makers.h"
#include "metafilewriter.h"
#include "wmf_scene.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

bool makeMetafilePictures(const QDir &out)
{
    bool ok = true;
    for (const wmf::MetafilePicture &picture : wmf::composeMetafilePictures()) {
        if (picture.drawing.shapes.empty()) {
            std::fprintf(stderr, "picture-maker: %s came out empty\n", qPrintable(picture.name));
            ok = false;
            continue;
        }
        // The casts lose nothing: the longest side, 3161 for Image25, is well below the qint16
        // limit of 32767.
        MetafileWriter writer(0, 0, qint16(picture.box.width()), qint16(picture.box.height()), picture.unitsPerInch);
        QByteArray bytes;
        try {
            for (const wmf::FlatShape &shape : wmf::flatten(picture))
                writer.addShape(shape.rings, shape.colour,
                                shape.winding ? MetafileWriter::FillRule::Winding : MetafileWriter::FillRule::Alternate);
            // The file is opened only after this succeeds, so an exception leaves an existing one
            // untouched.
            bytes = writer.finish();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "picture-maker: %s: %s\n", qPrintable(picture.name), e.what());
            ok = false;
            continue;
        }
        QFile file(out.filePath(picture.name + ".wmf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(file.fileName()));
            ok = false;
        }
    }
    return ok;
}
