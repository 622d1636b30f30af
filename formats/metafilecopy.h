#pragma once

#include <QByteArray>

class QIODevice;

// What the metafile reader reads of a file, read from a device a record at a time: each record
// cut to the parameters the reader looks at, its size set to match, up to the record where the
// reader would stop. The reader finds in it what it would find in the whole file, and a file
// padded to the file limit with records it skips is never held whole.
QByteArray metafileRecordsRead(QIODevice &device);
