/*
 * Renders SVG clip art through QPainter into a paint engine that keeps vector shapes instead of
 * pixels, so a picture becomes a flat list of filled paths with one colour each. The engine turns
 * strokes into outlines, gradients into bands of plain colour and translucent paint into blended
 * pieces, and adds them to a Drawing it holds by reference. List order is painting order: later
 * shapes cover earlier ones, and blending reads what is already in the list. The Drawing
 * operations that move, scale, recolour or filter return new drawings and keep that order.
 */
#include "wmf_recorder.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace wmf {

QString clipArtFolder()
{
    return QStringLiteral("/usr/share/openclipart/svg");
}

void Drawing::add(const QPainterPath &path, const QColor &colour)
{
    if (!path.isEmpty())
        shapes.push_back({path, colour});
}

// The other drawing must not be this one, because the loop walks its shapes while this list grows.
void Drawing::append(const Drawing &other, const QTransform &transform)
{
    for (const Shape &s : other.shapes)
        shapes.push_back({transform.isIdentity() ? s.path : transform.map(s.path), s.colour});
}

QRectF Drawing::bounds() const
{
    // Starts as a null rectangle, which united() ignores, so the origin is not pulled into the
    // result. An empty drawing gives a null rectangle.
    QRectF r;
    for (const Shape &s : shapes)
        r = r.united(s.path.boundingRect());
    return r;
}

// Scales evenly by the tighter of the two ratios and centres the result. A 200x100 source at the
// origin fitted to a 100x100 target gets scale 0.5 and offset (0, 25), leaving equal margins above
// and below. An empty source stands for the drawing's own bounds.
Drawing Drawing::fitted(const QRectF &target, const QRectF &source) const
{
    const QRectF from = source.isEmpty() ? bounds() : source;
    // Without width or height the ratios below would divide by zero, so the copy stays unscaled.
    if (from.isEmpty())
        return *this;
    const double scale = std::min(target.width() / from.width(), target.height() / from.height());
    const QPointF offset = target.center() - from.center() * scale;
    return transformed(QTransform(scale, 0, 0, scale, offset.x(), offset.y()));
}

Drawing Drawing::transformed(const QTransform &transform) const
{
    Drawing d;
    d.append(*this, transform);
    return d;
}

Drawing Drawing::recoloured(const std::function<QColor(const QColor &)> &recolour) const
{
    Drawing d;
    for (const Shape &s : shapes)
        d.shapes.push_back({s.path, recolour(s.colour)});
    return d;
}

Drawing Drawing::filtered(const std::function<bool(const Shape &)> &keep) const
{
    Drawing d;
    for (const Shape &s : shapes)
        if (keep(s))
            d.shapes.push_back(s);
    return d;
}

namespace {

// Both alpha channels are ignored and the result is opaque; the caller passes the weight. Black at
// 0.4 over white gives a grey of 0.6.
QColor mix(const QColor &top, const QColor &under, double alpha)
{
    return QColor::fromRgbF(float(top.redF() * alpha + under.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + under.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + under.blueF() * (1 - alpha)));
}

// Folds t into 0..1 by the spread, then interpolates between the two stops around it, alpha
// included. For t = 1.25, repeat gives 0.25, reflect 0.75 and pad 1.
QColor gradientColourAt(const QGradient &g, double t)
{
    switch (g.spread()) {
    case QGradient::RepeatSpread:
        t -= std::floor(t);
        break;
    case QGradient::ReflectSpread:
        t = std::fmod(std::abs(t), 2.0);
        if (t > 1)
            t = 2 - t;
        break;
    default:
        t = std::clamp(t, 0.0, 1.0);
    }
    const QGradientStops stops = g.stops();
    if (stops.isEmpty())
        return Qt::black;
    if (t <= stops.first().first)
        return stops.first().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        // Earlier stops have already been ruled out, so t lies past stop i - 1. Where two stops
        // share a position, t exactly there takes the first one's colour and anything beyond
        // starts from the second.
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            const double f = span > 0 ? (t - stops[i - 1].first) / span : 1.0;
            const QColor &a = stops[i - 1].second;
            const QColor &b = stops[i].second;
            return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                                    float(a.greenF() + (b.greenF() - a.greenF()) * f),
                                    float(a.blueF() + (b.blueF() - a.blueF()) * f),
                                    float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
        }
    }
    return stops.last().second;
}

// The largest difference in any one channel, from 0 to 255.
int colourDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

// Splits the range [t0, t1] into as few bands as keep neighbouring colours close.
std::vector<std::pair<double, double>> bandsFor(const QGradient &g, double t0, double t1)
{
    // Adding up many small steps catches changes the end colours hide: black to white and back to
    // black counts as about 510, not 0.
    constexpr int samples = 64;
    double variation = 0;
    QColor previous = gradientColourAt(g, t0);
    for (int i = 1; i <= samples; ++i) {
        const QColor c = gradientColourAt(g, t0 + (t1 - t0) * i / samples);
        variation += colourDistance(c, previous);
        previous = c;
    }
    // A steady change of 100 in one channel gives 100 / 36, rounded to 3 bands; black to white
    // would give 7 and is held to 6. A flat range still gets one band, which the callers need to
    // paint the shape at all.
    const int count = std::clamp(int(std::lround(variation / 36.0)), 1, 6);
    std::vector<std::pair<double, double>> bands;
    for (int i = 0; i < count; ++i)
        bands.emplace_back(t0 + (t1 - t0) * i / count, t0 + (t1 - t0) * (i + 1) / count);
    return bands;
}

// Claims all features so that QPainter hands over gradients, opacity, clips and transforms
// unchanged rather than emulating them. The base class turns rectangles, ellipses and lines into
// the path and polygon calls handled here.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(Drawing &out) : QPaintEngine(AllFeatures), m_out(out) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is cached here: drawing reads pen, brush, clip and transform from the painter at
    // each call.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { m_skippedBitmaps = true; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        m_skippedBitmaps = true;
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { m_skippedBitmaps = true; }

    void drawPath(const QPainterPath &path) override { drawShape(path, true); }

    // Needs at least one point. A polyline stays open and is only stroked; the other modes are
    // closed and filled too.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        drawShape(path, mode != PolylineMode);
    }

    bool skippedBitmaps() const { return m_skippedBitmaps; }

private:
    void drawShape(const QPainterPath &path, bool fillIt)
    {
        QPainter *p = painter();
        const QTransform world = p->combinedTransform();
        const double opacity = p->opacity();
        // The fill is recorded before the stroke, so the outline lies on top of it.
        if (fillIt && p->brush().style() != Qt::NoBrush)
            fill(path, p->brush(), world, opacity);
        const QPen pen = p->pen();
        if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush)
            return;
        QPainterPathStroker stroker(pen);
        // A cosmetic pen has its width in device pixels, so the path is mapped first and stroked
        // afterwards. Other pens are stroked first and scale with the drawing: under a scale of 3,
        // width 2 becomes 6, while a cosmetic 2 stays 2.
        if (pen.isCosmetic()) {
            stroker.setWidth(pen.widthF() > 0 ? pen.widthF() : 1.0);
            const QPainterPath outline = stroker.createStroke(world.map(path));
            fill(outline, pen.brush(), QTransform(), opacity, world);
        } else {
            fill(stroker.createStroke(path), pen.brush(), world, opacity);
        }
    }

    // `path` is in the coordinates that `toDevice` maps; `brushWorld` is the world transform for
    // the brush when the path is already in device coordinates.
    void fill(const QPainterPath &path, const QBrush &brush, const QTransform &toDevice, double opacity,
              const std::optional<QTransform> &brushWorld = std::nullopt)
    {
        QPainterPath device = toDevice.map(path);
        device.setFillRule(path.fillRule());
        QPainter *p = painter();
        if (p->hasClipping()) {
            // The clip path is in logical coordinates, so it needs the painter's own transform;
            // toDevice is the identity for cosmetic strokes.
            QPainterPath clip = p->combinedTransform().map(p->clipPath());
            device = device.intersected(clip);
        }
        if (device.isEmpty())
            return;
        const QGradient *g = brush.gradient();
        const QTransform world = brushWorld.value_or(toDevice);
        // Patterns without a gradient are reduced to the brush colour, and conical gradients to
        // their midpoint colour.
        if (!g || g->type() == QGradient::ConicalGradient) {
            QColor c = brush.color();
            if (g && !g->stops().isEmpty())
                c = gradientColourAt(*g, 0.5);
            put(device, c, opacity);
            return;
        }
        // The brush's own coordinates mapped to the device.
        const QRectF object = path.boundingRect();
        // Maps the unit square onto the path's bounding box: with x = 10 and width 40, 0.5 lands
        // on 30.
        const QTransform objectToLogical(object.width(), 0, 0, object.height(), object.x(), object.y());
        const QTransform origin = QTransform::fromTranslate(p->brushOrigin().x(), p->brushOrigin().y());
        QTransform gradientToDevice;
        // QTransform products apply from left to right. The first mode applies the brush transform
        // inside the unit square before stretching it to the box, the second after stretching.
        switch (g->coordinateMode()) {
        case QGradient::ObjectMode:
            gradientToDevice = brush.transform() * objectToLogical * origin * world;
            break;
        case QGradient::ObjectBoundingMode:
            gradientToDevice = objectToLogical * brush.transform() * origin * world;
            break;
        default:
            gradientToDevice = brush.transform() * origin * world;
        }
        bool invertible = false;
        const QTransform deviceToGradient = gradientToDevice.inverted(&invertible);
        // A collapsed transform, such as one from a box without height, cannot be mapped back, so
        // one middle colour stands for the gradient.
        if (!invertible) {
            put(device, gradientColourAt(*g, 0.5), opacity);
            return;
        }
        // The device bounds taken back into gradient coordinates; their corners give the range of
        // t the shape can need.
        const QPolygonF cover = deviceToGradient.map(QPolygonF(device.boundingRect()));
        if (g->type() == QGradient::LinearGradient) {
            const auto *lg = static_cast<const QLinearGradient *>(g);
            const QPointF a = lg->start(), b = lg->finalStop();
            const QPointF d = b - a;
            const double len2 = QPointF::dotProduct(d, d);
            if (len2 <= 0) {
                put(device, gradientColourAt(*g, 1), opacity);
                return;
            }
            double t0 = 1e300, t1 = -1e300;
            for (const QPointF &c : cover) {
                // Projects the corner on the gradient vector: 0 at the start, 1 at the final stop.
                // With a vector from x = 0 to 100, a corner at x = 150 gives 1.5.
                const double t = QPointF::dotProduct(c - a, d) / len2;
                t0 = std::min(t0, t);
                t1 = std::max(t1, t);
            }
            // Wide enough to cross the whole shape, however short the gradient vector is.
            const QRectF coverBounds = cover.boundingRect();
            const double reach = 2 * (std::hypot(coverBounds.width(), coverBounds.height()) + std::sqrt(len2));
            const QPointF across = QPointF(-d.y(), d.x()) / std::sqrt(len2) * reach;
            bool first = true;
            // The first band paints the whole shape, and each later strip runs from its own start
            // past the far end instead of stopping at the next band. Neighbours therefore overlap,
            // and no gap can open along their shared edge.
            for (const auto &[from, to] : bandsFor(*g, t0, t1)) {
                const QColor c = gradientColourAt(*g, (from + to) / 2);
                if (first) {
                    put(device, c, opacity);
                    first = false;
                    continue;
                }
                const QPointF s = a + d * from, e = a + d * (t1 + 1);
                QPolygonF strip({s - across, e - across, e + across, s + across});
                QPainterPath band;
                band.addPolygon(gradientToDevice.map(strip));
                band.closeSubpath();
                put(device.intersected(band), c, opacity);
            }
        } else {
            const auto *rg = static_cast<const QRadialGradient *>(g);
            const QPointF centre = rg->center();
            const double radius = rg->radius();
            if (radius <= 0) {
                put(device, gradientColourAt(*g, 1), opacity);
                return;
            }
            double t1 = 0;
            for (const QPointF &c : cover)
                t1 = std::max(t1, std::hypot(c.x() - centre.x(), c.y() - centre.y()) / radius);
            // With pad spread the colour stays constant beyond the radius, so bands further out
            // would add nothing.
            t1 = std::min(t1, g->spread() == QGradient::PadSpread ? 1.0 : t1);
            auto bands = bandsFor(*g, 0, std::max(t1, 1e-3));
            // Discs must go from large to small or the outer ones would hide the inner. With
            // radius 50 and three bands over 0..1, the whole shape comes first, then discs of
            // radius 33.3 and 16.7.
            std::reverse(bands.begin(), bands.end());
            bool first = true;
            for (const auto &[from, to] : bands) {
                const QColor c = gradientColourAt(*g, (from + to) / 2);
                if (first) {
                    put(device, c, opacity);
                    first = false;
                    continue;
                }
                QPainterPath disc;
                disc.addEllipse(centre, radius * to, radius * to);
                // The disc is round in gradient coordinates; mapping it gives the ellipse that an
                // uneven scale calls for.
                put(device.intersected(gradientToDevice.map(disc)), c, opacity);
            }
        }
    }

    // Flattens translucency: over each earlier shape the colour the two give together.
    void put(const QPainterPath &device, const QColor &colour, double opacity)
    {
        if (device.isEmpty())
            return;
        const double alpha = colour.alphaF() * opacity;
        QColor solid = colour;
        solid.setAlpha(255);
        // Nearly opaque paint is stored as solid and nearly invisible paint is dropped, which
        // avoids costly path intersections.
        if (alpha >= 0.97) {
            m_out.add(device, solid);
            return;
        }
        if (alpha < 0.03)
            return;
        const QRectF bounds = device.boundingRect();
        // Collected apart because adding to the drawing inside the loop would disturb the
        // iteration and blend the new pieces with each other.
        std::vector<Shape> pieces;
        // Where nothing lies beneath there is no colour to mix with: from half opacity up the bare
        // area gets the full colour, below that it stays unpainted. This piece goes first so that
        // the blended ones cover it.
        if (alpha >= 0.5)
            pieces.push_back({device, solid});
        // Pieces follow the order of the shapes below, so where several overlap, the blend with
        // the topmost one is added last and shows.
        for (const Shape &under : m_out.shapes) {
            // A cheap test on the bounds that spares the path intersection for shapes far away.
            if (!under.path.boundingRect().intersects(bounds))
                continue;
            QPainterPath piece = device.intersected(under.path);
            if (!piece.isEmpty())
                pieces.push_back({piece, mix(colour, under.colour, alpha)});
        }
        for (Shape &s : pieces)
            m_out.shapes.push_back(std::move(s));
    }

    // Owned by the caller and must outlive the engine.
    Drawing &m_out;
    bool m_skippedBitmaps = false;
};

// Pairs the engine with a fixed size and 96 dpi, so that one unit is one pixel at a device pixel
// ratio of 1.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, Drawing &out) : m_size(size), m_engine(out) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    bool skippedBitmaps() const { return m_engine.skippedBitmaps(); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Multiplies before dividing to keep integer precision: 96 pixels give 25 mm, from
            // 25.4.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet must return a pointer through which the painter
    // can change the engine.
    mutable RecordingEngine m_engine;
};

} // namespace

// A file that cannot be read gives a message on stderr and an empty drawing, so callers should
// expect one without shapes.
Drawing recordClipArt(const QString &name)
{
    Drawing drawing;
    const QString file = clipArtFolder() + '/' + name + ".svg";
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "picture-maker: cannot read clip art %s\n", qPrintable(file));
        return drawing;
    }
    const QRectF view = renderer.viewBoxF();
    // Rounded up so a fractional view box fits: 100.5 units wide makes a device of 101.
    RecordingDevice device(QSize(int(std::ceil(view.width())), int(std::ceil(view.height()))), drawing);
    QPainter painter(&device);
    // The target has the view box's size but starts at the origin, so shapes keep SVG units while
    // the view box's own offset is removed.
    renderer.render(&painter, QRectF(QPointF(0, 0), view.size()));
    painter.end();
    // Only a warning: the vector shapes recorded around the bitmaps are still returned.
    if (device.skippedBitmaps())
        std::fprintf(stderr, "picture-maker: %s holds bitmaps, left out\n", qPrintable(name));
    return drawing;
}

} // namespace wmf
