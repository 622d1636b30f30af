#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <vector>

// Clip art turned into flat-coloured filled shapes, the only thing a metafile picture holds.
namespace wmf {

struct Shape {
    QPainterPath path; // carries its own fill rule
    QColor colour;     // always opaque
};

class Drawing {
public:
    std::vector<Shape> shapes;

    void add(const QPainterPath &path, const QColor &colour);
    void append(const Drawing &other, const QTransform &transform = {});
    QRectF bounds() const;
    // Maps the drawing's bounds (or `source`) onto `target`, proportions kept, centred.
    Drawing fitted(const QRectF &target, const QRectF &source = {}) const;
    Drawing transformed(const QTransform &transform) const;
    Drawing recoloured(const std::function<QColor(const QColor &)> &recolour) const;
    // Keeps the shapes for which `keep` says so.
    Drawing filtered(const std::function<bool(const Shape &)> &keep) const;
};

// `name` is a path under Debian's openclipart-svg folder without ".svg". Strokes become fills,
// gradients flat bands, translucent shapes the colour they give over what lies beneath.
// Returns an empty drawing after printing a message when the file cannot be read.
Drawing recordClipArt(const QString &name);

QString clipArtFolder();

} // namespace wmf
