#include "builtinpictures.h"

#include "picturebox.h"

#include <QResource>

void showBuiltInPicture(PictureBox *box, int logicalDpiY)
{
    for (const char *suffix : {".jpg", ".wmf"}) {
        // Read in place: a file opened on a resource costs more than the picture's header.
        const QResource resource(QStringLiteral(":/pictures/") + box->objectName() + QLatin1String(suffix));
        if (resource.isValid()) {
            box->setPicture(loadPicture(resource.uncompressedData(), resource.fileName(), logicalDpiY));
            return;
        }
    }
    box->setPicture(nullptr);
}
