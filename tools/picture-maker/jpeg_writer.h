#pragma once

#include <QImage>
#include <QString>

// Baseline JPEG, three 8-bit components, no resolution recorded; false with a message on failure.
bool writeJpeg(const QImage &image, const QString &path, QString *error);
