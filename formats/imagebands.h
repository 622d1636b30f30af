#pragma once

#include <QPointF>
#include <QRect>

class QImage;
class QPainter;

// Draws `source` of `image` at `topLeft` as QPainter::drawImage does, a few dozen device rows at a
// time. Under a clip that is not one rectangle Qt blends an image line by line, and from 96 lines
// on it starts a pool of threads and hands them the lines: for pictures this size that costs more
// than it saves, and the program keeps to its one thread. Images drawn scaled are drawn whole.
void drawImageInBands(QPainter &painter, const QPointF &topLeft, const QImage &image,
                      const QRect &source);
