/*
 * Draws SVG clip art and cartoon parts for the picture scenes. A clip art call reads the file,
 * optionally rewrites its colours in the SVG text, and renders the result into a target rectangle.
 * Failures do not stop the drawing: they are appended to the shared list behind problems(), and
 * the picture goes on without that item. The painting helpers save and restore the painter, so a
 * caller's pen, brush, transform and clip survive them.
 */
#include "jpeg_art.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace art {

namespace {

const QString collection = QStringLiteral("/usr/share/openclipart/svg/");

// A file that cannot be opened gives empty bytes, which the renderer then rejects, so a draw call
// records two problems for it: this one and the "not a drawable SVG" one.
QByteArray readClipArt(const QString &name)
{
    QFile file(collection + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        problems() << QStringLiteral("cannot read clip art %1: %2").arg(file.fileName(), file.errorString());
        return {};
    }
    return file.readAll();
}

QByteArray recoloured(const QByteArray &svg, const Recolour &recolour)
{
    if (!recolour)
        return svg;
    QString text = QString::fromUtf8(svg);
    // Six digits are tried before three, and the lookahead refuses a partial match: #ff0000 and
    // #f00 match, an eight-digit value is left alone. Named colours and rgb() values are not
    // touched either.
    static const QRegularExpression hex(QStringLiteral("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])"));
    QString result;
    qsizetype last = 0;
    for (auto it = hex.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        result += QStringView(text).mid(last, m.capturedStart() - last);
        // name() writes six digits whatever the input length, so the text can change size;
        // building a separate result keeps the match offsets into the original valid.
        result += recolour(QColor(m.captured())).name();
        last = m.capturedEnd();
    }
    result += QStringView(text).mid(last);
    // shapes without a fill of their own are black; the root's inherited fill recolours them too
    const qsizetype root = result.indexOf(QStringLiteral("<svg"));
    // The 4 is the length of "<svg", so the attribute lands right after the tag name. This runs
    // after the replacement loop, so the inserted colour is not recoloured a second time.
    if (root >= 0)
        result.insert(root + 4, QStringLiteral(" fill=\"%1\"").arg(recolour(QColor(Qt::black)).name()));
    return result.toUtf8();
}

} // namespace

QStringList &problems()
{
    static QStringList list;
    return list;
}

// An unreadable file gives an empty size and one recorded problem.
QSizeF clipArtSize(const QString &name)
{
    QSvgRenderer renderer(readClipArt(name));
    return renderer.viewBoxF().size();
}

void drawClipArtPart(QPainter &p, const QString &name, const QRectF &source, const QRectF &target,
                     const Recolour &recolour)
{
    QSvgRenderer renderer(recoloured(readClipArt(name), recolour));
    if (!renderer.isValid()) {
        problems() << QStringLiteral("clip art %1 is not a drawable SVG").arg(name);
        return;
    }
    // The part is stretched to the target, so both need the same proportions to avoid distortion.
    renderer.setViewBox(source);
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    renderer.render(&p, target);
    p.restore();
}

void drawClipArt(QPainter &p, const QString &name, const QRectF &target, const Recolour &recolour)
{
    QSvgRenderer renderer(recoloured(readClipArt(name), recolour));
    if (!renderer.isValid()) {
        problems() << QStringLiteral("clip art %1 is not a drawable SVG").arg(name);
        return;
    }
    const QRectF box = renderer.viewBoxF();
    // The smaller ratio wins so that both sides fit: a 200 x 100 view box in a 138 x 136 target
    // scales by 0.69 to 138 x 69.
    const double scale = std::min(target.width() / box.width(), target.height() / box.height());
    QRectF fitted(0, 0, box.width() * scale, box.height() * scale);
    fitted.moveCenter(target.center());
    p.save();
    p.setClipRect(fitted, Qt::IntersectClip);
    renderer.render(&p, fitted);
    p.restore();
}

QColor tinted(const QColor &source, const QColor &tint)
{
    const float lightness = source.lightnessF();
    // A grey tint reports hue -1, outside the range fromHslF accepts; 0 is harmless there because
    // its saturation is 0.
    return QColor::fromHslF(tint.hslHueF() < 0 ? 0 : tint.hslHueF(), tint.hslSaturationF(), lightness);
}

double Random::next()
{
    // xorshift32: small, fixed and the same on every platform
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits divided by 2^24 stay below 1. A zero state would repeat zero for good; the +
    // 1 in the constructor keeps seed 0 away from it.
    return (m_state >> 8) / double(1u << 24);
}

QColor jitter(const QColor &c, Random &random, int amount)
{
    // Each channel takes its own random number, so the hue shifts as well as the brightness, and
    // one call advances the generator three times.
    auto j = [&](int v) { return std::clamp(v + int(random.range(-amount, amount)), 0, 255); };
    return QColor(j(c.red()), j(c.green()), j(c.blue()));
}

void drawFace(QPainter &p, QPointF centre, double size, bool openMouth, double lookX)
{
    p.save();
    const double eyeR = size * 0.16;
    const double gap = size * 0.22;
    p.setPen(QPen(Qt::black, size * 0.04));
    for (int side : {-1, 1}) {
        const QPointF eye = centre + QPointF(side * gap, -size * 0.12);
        p.setBrush(Qt::white);
        p.drawEllipse(eye, eyeR * 0.85, eyeR);
        p.setBrush(Qt::black);
        // With lookX between -1 and 1 the pupil stays within the white: 0.4 + 0.42 = 0.82 of eyeR
        // against a half-width of 0.85.
        p.drawEllipse(eye + QPointF(lookX * eyeR * 0.4, eyeR * 0.2), eyeR * 0.42, eyeR * 0.5);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(eye + QPointF(lookX * eyeR * 0.4 - eyeR * 0.15, eyeR * 0.02), eyeR * 0.14, eyeR * 0.14);
        p.setPen(QPen(Qt::black, size * 0.04));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 140, 150));
    for (int side : {-1, 1})
        p.drawEllipse(centre + QPointF(side * size * 0.4, size * 0.12), size * 0.1, size * 0.07);
    QPainterPath mouth;
    const QRectF smile(centre.x() - size * 0.24, centre.y() - size * 0.1, size * 0.48, size * 0.4);
    if (openMouth) {
        mouth.moveTo(smile.left(), smile.center().y());
        mouth.arcTo(smile, 180, 180);
        mouth.closeSubpath();
        p.setPen(QPen(Qt::black, size * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(150, 20, 40));
        p.drawPath(mouth);
    } else {
        // Angles run counter-clockwise from three o'clock, so 200 to 340 degrees is the lower arc.
        // Without arcMoveTo the path would start with a line from the origin.
        mouth.arcMoveTo(smile, 200);
        mouth.arcTo(smile, 200, 140);
        p.setPen(QPen(Qt::black, size * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
    }
    p.restore();
}

void drawLimb(QPainter &p, const QList<QPointF> &points, double width)
{
    QPainterPath path(points.first());
    if (points.size() == 3) {
        // The middle point only pulls the curve: (0, 0), (10, 20), (20, 0) bends through (10, 10).
        // The list must not be empty.
        path.quadTo(points[1], points[2]);
    } else {
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void drawGlove(QPainter &p, QPointF at, double radius)
{
    p.save();
    p.setPen(QPen(Qt::black, radius * 0.3));
    p.setBrush(Qt::white);
    p.drawEllipse(at, radius, radius);
    p.restore();
}

void drawShoe(QPainter &p, QPointF heel, double length, bool towardsRight, const QColor &colour)
{
    p.save();
    p.translate(heel);
    // Mirroring after the translation flips the shoe about the heel, which stays in place.
    if (!towardsRight)
        p.scale(-1, 1);
    QPainterPath shoe;
    shoe.moveTo(-length * 0.15, 0);
    shoe.cubicTo(-length * 0.2, -length * 0.55, length * 0.55, -length * 0.6, length * 0.85, -length * 0.1);
    shoe.lineTo(length * 0.85, length * 0.12);
    shoe.lineTo(-length * 0.15, length * 0.12);
    shoe.closeSubpath();
    p.setPen(QPen(Qt::black, length * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(shoe);
    p.restore();
}

void softShadow(QPainter &p, QPointF centre, double rx, double ry, int alpha)
{
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, QColor(0, 0, 0, alpha));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(centre);
    // Scaling the unit circle stretches its gradient too, so the shadow fades to nothing exactly
    // at the ellipse's edge.
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

QPainterPath roundedRect(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace art
