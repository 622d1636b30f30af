#pragma once

#include <QDir>

// Each writes its pictures into `out`, one file per picture box, named after the box.
// Both return false after printing what went wrong.
bool makeJpegPictures(const QDir &out);
bool makeMetafilePictures(const QDir &out);
