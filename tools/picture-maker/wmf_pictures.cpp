// The 17 clip-art pictures of pages 8 and 9. Each is composed in pixels at its natural size
// (where the page's tags and neighbours are easy to reason about) and scaled to metafile units
// at the end.
#include "wmf_scene.h"

#include <QPainterPathStroker>

#include <cmath>
#include <map>
#include <numbers>

namespace wmf {

namespace {

using Map = std::function<QPointF(QPointF)>;

const Drawing &art(const QString &name)
{
    static std::map<QString, Drawing> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, recordClipArt(name)).first;
    return it->second;
}

// Maps `source` (default: the drawing's bounds) onto `target`, proportions not kept.
Drawing stretched(const Drawing &d, const QRectF &target, QRectF source = {})
{
    if (source.isEmpty())
        source = d.bounds();
    const double sx = target.width() / source.width(), sy = target.height() / source.height();
    return d.transformed(QTransform(sx, 0, 0, sy, target.x() - source.x() * sx, target.y() - source.y() * sy));
}

// Moves every point (curve control points too) through `f`; for gentle, smooth maps.
Drawing warped(const Drawing &d, const Map &f)
{
    Drawing out;
    for (const Shape &s : d.shapes) {
        QPainterPath p = s.path;
        for (int i = 0; i < p.elementCount(); ++i) {
            const QPointF q = f(QPointF(p.elementAt(i).x, p.elementAt(i).y));
            p.setElementPositionAt(i, q.x(), q.y());
        }
        out.shapes.push_back({p, s.colour});
    }
    return out;
}

// Piecewise-linear map of one coordinate through the (from, to) pairs, in rising order.
double piecewise(double v, std::initializer_list<std::pair<double, double>> knots)
{
    const auto *a = knots.begin();
    if (v <= a->first)
        return a->second + (v - a->first);
    for (const auto *b = a + 1; b != knots.end(); a = b, ++b)
        if (v <= b->first)
            return a->second + (v - a->first) * (b->second - a->second) / (b->first - a->first);
    return a->second + (v - a->first);
}

QTransform rotationAbout(QPointF centre, double degrees)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(centre, rx, ry);
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

QPainterPath stroke(const QPainterPath &line, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line);
}

QPainterPath curve(QPointF a, QPointF c1, QPointF c2, QPointF b)
{
    QPainterPath p(a);
    p.cubicTo(c1, c2, b);
    return p;
}

// A pointed leaf from `base` to `tip`, dark-edged, with its midrib.
Drawing leaf(QPointF base, QPointF tip, double width, QColor colour, double bend = 0.15)
{
    const QPointF d = tip - base;
    const QPointF n(-d.y(), d.x());
    const double len = std::hypot(d.x(), d.y());
    const QPointF side = n / len * width / 2;
    const QPointF curl = n * bend;
    QPainterPath body(base);
    body.cubicTo(base + d * 0.25 + side * 1.6 + curl, base + d * 0.75 + side * 1.2 + curl, tip);
    body.cubicTo(base + d * 0.75 - side * 1.2 + curl, base + d * 0.25 - side * 1.6 + curl, base);
    body.closeSubpath();
    Drawing leafArt;
    leafArt.add(body, colour);
    leafArt.add(stroke(body, std::max(0.8, width / 12)), colour.darker(220));
    leafArt.add(stroke(curve(base, base + d * 0.3 + curl * 0.8, base + d * 0.7 + curl * 0.8, tip), std::max(0.6, width / 16)),
                colour.darker(160));
    return leafArt;
}

bool isGreen(const QColor &c)
{
    return c.hsvSaturation() > 60 && c.hsvHue() >= 70 && c.hsvHue() <= 170;
}

QColor withHue(const QColor &c, int hue, double valueScale = 1.0, double saturationScale = 1.0)
{
    return QColor::fromHsv(hue, std::clamp(int(c.hsvSaturation() * saturationScale), 0, 255),
                           std::clamp(int(c.value() * valueScale), 0, 255));
}

// ---- page 8 ----

Drawing rootVegetable(QSizeF size) // Image24, 105 x 186
{
    // The radishes stand under a tall tuft; the leaves must reach the right edge around rows
    // 84 to 113, where the tag "1" lies.
    const Drawing &r = art("food/vegetables/ravanello_architetto_fra_01");
    const QRectF b = r.bounds();
    Drawing d = stretched(r, QRectF(QPointF(0, 0), QSizeF(size.width(), b.height())), b);
    d = warped(d, [&](QPointF p) {
        return QPointF(p.x(), piecewise(p.y() / b.height(), {{0, 0}, {0.5, 0.62}, {1, 1}}) * size.height());
    });
    return d;
}

// A rose leaflet from `base` to `tip`: a toothed oval outline, its midrib and side veins.
Drawing leaflet(QPointF base, QPointF tip, double width, QColor colour)
{
    const QPointF d = tip - base;
    const double len = std::hypot(d.x(), d.y());
    const QPointF along = d / len, across(-along.y(), along.x());
    auto at = [&](double t, double side) { return base + d * t + across * side; };
    // Widest a little below the middle; each tooth points towards the tip.
    auto half = [&](double t) { return width / 2 * std::pow(std::sin(std::numbers::pi * t), 0.8) * (1.05 - 0.2 * t); };
    constexpr int teeth = 7;
    QPolygonF outline;
    outline << base;
    for (int side : {1, -1}) {
        for (int i = 1; i <= 2 * teeth; ++i) {
            const int k = side > 0 ? i : 2 * teeth + 1 - i;
            const double t = double(k) / (2 * teeth + 1);
            const double tooth = k % 2 == 1 ? 1.0 : 1.0 + 0.9 / teeth;
            outline << at(t + (k % 2 == 0 ? 0.02 : 0.0), side * half(t) * tooth);
        }
        if (side > 0)
            outline << tip;
    }
    QPainterPath body;
    body.addPolygon(outline);
    body.closeSubpath();
    Drawing art;
    art.add(body, colour);
    const QColor vein = colour.lighter(150);
    QPainterPath midrib(base);
    midrib.lineTo(at(0.9, 0));
    art.add(stroke(midrib, std::max(1.0, width / 14)), vein);
    for (int i = 1; i <= 4; ++i) {
        const double t = 0.14 + i * 0.16;
        for (int side : {1, -1}) {
            QPainterPath v(at(t, 0));
            v.quadTo(at(t + 0.06, side * half(t) * 0.4), at(t + 0.14, side * half(t + 0.14) * 0.78));
            art.add(stroke(v, std::max(0.7, width / 22)), vein);
        }
    }
    art.add(stroke(body, std::max(0.9, width / 16)), colour.darker(230));
    return art;
}

// A rose leaf: a leaf stalk with pairs of leaflets and one at its end.
Drawing roseLeaf(QPointF base, QPointF end, double size, int pairs, QColor colour)
{
    Drawing d;
    const QPointF dir = (end - base) / std::hypot((end - base).x(), (end - base).y());
    const QPointF across(-dir.y(), dir.x());
    d.add(stroke(curve(base, base + (end - base) * 0.3, base + (end - base) * 0.7, end), size * 0.09), colour.darker(150));
    for (int i = 0; i < pairs; ++i) {
        const QPointF on = base + (end - base) * (0.35 + 0.55 * i / std::max(1, pairs));
        const double s = size * (0.75 + 0.15 * i);
        for (int side : {1, -1})
            d.append(leaflet(on, on + (dir * 0.55 + across * side) * s * 0.85, s * 0.55, colour));
    }
    d.append(leaflet(end, end + dir * size, size * 0.62, colour));
    return d;
}

Drawing rose(QSizeF) // Image25, 364 x 527; only columns 64-313 and rows 0-257 show
{
    // The bloom, its sepals and the top of the stem must lie in the part the page shows; the
    // tag "7" (248-297, 212-241) falls on a leaf right of the stem.
    Drawing d;
    const QColor stem(24, 100, 40), leafGreen(36, 128, 48);
    d.add(stroke(curve(QPointF(188, 170), QPointF(184, 300), QPointF(176, 420), QPointF(182, 527)), 9), stem);
    for (const auto &[y, side] : {std::pair{300.0, 1}, {350.0, -1}, {450.0, 1}, {500.0, -1}}) {
        const double x = 183 + side * 4;
        d.add(polygon({{x, y - 7}, {x + side * 9, y - 9}, {x, y + 2}}), stem);
    }
    d.append(roseLeaf(QPointF(186, 262), QPointF(236, 234), 52, 1, leafGreen));
    d.append(roseLeaf(QPointF(185, 240), QPointF(140, 222), 44, 1, leafGreen));
    d.append(roseLeaf(QPointF(181, 420), QPointF(236, 384), 50, 2, leafGreen));
    d.append(roseLeaf(QPointF(179, 470), QPointF(128, 440), 46, 2, leafGreen));
    // The bloom from the clip art, without the clip art's own leaves.
    const Drawing &bloom = art("unsorted/rosa2");
    d.append(bloom.filtered([](const Shape &s) { return !isGreen(s.colour); }).fitted(QRectF(72, 4, 230, 356), bloom.bounds()));
    // Sepals curling down from under the bloom.
    for (const auto &[tipX, tipY] : {std::pair{146.0, 206.0}, {172.0, 214.0}, {206.0, 214.0}, {232.0, 204.0}})
        d.append(leaf(QPointF(189, 184), QPointF(tipX, tipY), 9, QColor(20, 110, 45), 0.1));
    return d;
}

Drawing cherryPie(QSizeF size) // Image26, 120 x 102; the tag covers rows 100-101 at the right
{
    Drawing d;
    d.append(stretched(art("food/small_plate"), QRectF(0, 44, size.width(), 55)));
    d.append(art("food/desserts/pie_cherry").fitted(QRectF(6, 4, 108, 76)));
    return d;
}

Drawing corn(QSizeF size) // Image27, 139 x 205
{
    return stretched(art("food/vegetables/pannocchia_di_gran_turc_01"), QRectF(QPointF(0, 0), size));
}

Drawing lightBulb(QSizeF size) // Image28, 92 x 101; its base ends left of column 56
{
    Drawing d;
    const QPointF centre(size.width() * 0.56, size.height() * 0.40);
    // Rays behind the glow.
    for (int i = 0; i < 12; ++i) {
        const double a = (i * 30 + 15) * std::numbers::pi / 180;
        const QPointF dir(std::cos(a), std::sin(a)), across(-dir.y(), dir.x());
        if (dir.y() > 0.55 && dir.x() < 0.2)
            continue; // keep clear of the base
        const QPointF from = centre + dir * 30, to = centre + dir * 46;
        d.add(polygon({from + across * 3.5, to, from - across * 3.5}), QColor(255, 200, 0));
    }
    d.append(art("electronics/bulb/bulb").recoloured([](const QColor &c) {
        if (c.hsvHue() >= 50 && c.hsvHue() <= 65 && c.hsvSaturation() > 40)
            return QColor(255, 236, 90); // a warmer glow
        return c;
    }).fitted(QRectF(QPointF(0, 0), size)));
    return d;
}

Drawing pumpkin(QSizeF size) // Image29, 83 x 90
{
    const Drawing &p = art("food/zucca_architetto_frances_01");
    const QRectF b = p.bounds();
    // Leave out the bee and its flight path in the top right corner.
    const QRectF beeCorner(b.x() + b.width() * 0.6, b.y(), b.width() * 0.4, b.height() * 0.18);
    Drawing kept = p.filtered([&](const Shape &s) {
        return !(beeCorner.contains(s.path.boundingRect()) && !isGreen(s.colour));
    });
    return stretched(kept, QRectF(QPointF(0, 0), size), b);
}

Drawing openBook(QSizeF size) // Image30, 109 x 53
{
    const Drawing &outline = art("education/books/open_book_nae_02");
    // The source is outlines only: fill each closed outline's inside with paper.
    Drawing d;
    for (const Shape &s : outline.shapes) {
        for (const QPolygonF &ring : s.path.toSubpathPolygons()) {
            QPainterPath inside;
            inside.addPolygon(ring);
            inside.closeSubpath();
            d.add(inside, QColor(250, 246, 228));
        }
    }
    d.append(outline.recoloured([](const QColor &c) { return c.value() > 200 ? QColor(250, 246, 228) : QColor(0, 30, 120); }));
    return stretched(d, QRectF(QPointF(0, 0), size), outline.bounds());
}

QPainterPath pearOutline(const QRectF &r)
{
    auto at = [&](double x, double y) { return QPointF(r.x() + x * r.width(), r.y() + y * r.height()); };
    QPainterPath p(at(0.5, 0));
    p.cubicTo(at(0.68, 0), at(0.7, 0.22), at(0.74, 0.36));
    p.cubicTo(at(0.8, 0.52), at(1.0, 0.6), at(1.0, 0.78));
    p.cubicTo(at(1.0, 0.94), at(0.8, 1.0), at(0.5, 1.0));
    p.cubicTo(at(0.2, 1.0), at(0.0, 0.94), at(0.0, 0.78));
    p.cubicTo(at(0.0, 0.6), at(0.2, 0.52), at(0.26, 0.36));
    p.cubicTo(at(0.3, 0.22), at(0.32, 0), at(0.5, 0));
    p.closeSubpath();
    return p;
}

Drawing pear(QSizeF) // Image31, 224 x 281; tag "4" at 144-193, 244-273
{
    Drawing d;
    const QColor skin(232, 214, 40), flesh(250, 238, 170), outline(60, 50, 20);
    // The halved pear, left and behind.
    const QRectF half(4, 70, 112, 196);
    const QPainterPath h = pearOutline(half);
    d.add(h, skin);
    const QPainterPath fleshPath = pearOutline(half.adjusted(7, 9, -7, -7));
    d.add(fleshPath, flesh);
    d.add(stroke(h, 2.2), outline);
    d.add(ellipse(QPointF(60, 213), 20, 26), QColor(236, 220, 150));
    d.add(stroke(curve(QPointF(60, 88), QPointF(59, 128), QPointF(61, 158), QPointF(60, 188)), 3), QColor(226, 206, 140));
    for (const auto &[x, y, a] : {std::tuple{52.0, 208.0, -20.0}, {68.0, 208.0, 20.0}, {56.0, 224.0, -10.0}, {65.0, 224.0, 10.0}}) {
        QPainterPath seed = ellipse(QPointF(x, y), 3.5, 7);
        d.add(rotationAbout(QPointF(x, y), a).map(seed), QColor(90, 50, 20));
    }
    d.add(stroke(curve(QPointF(60, 72), QPointF(58, 58), QPointF(62, 48), QPointF(66, 42)), 4), QColor(110, 70, 30));
    // The whole pear, right and in front, from the clip art.
    const QRectF whole(76, 84, 130, 196);
    d.append(leaf(QPointF(122, 94), QPointF(176, 58), 24, QColor(60, 150, 40)));
    d.append(leaf(QPointF(118, 96), QPointF(84, 46), 22, QColor(50, 135, 35), -0.15));
    d.append(art("food/fruit/pear_simple").fitted(whole));
    return d;
}

Drawing pineapple(QSizeF size) // Image8, 124 x 220; tag "2" at 112-161, 180-209
{
    // The crown is wider than the fruit in the clip art; widen the fruit so that its lower
    // right edge reaches the tag.
    const Drawing &p = art("food/fruit/pineapple");
    const QRectF b = p.bounds();
    const double w = size.width(), h = size.height();
    const double fruitLeft = 93, fruitWidth = 304, fruitTop = 156;
    return warped(p, [&](QPointF q) {
        const double crownX = (q.x() - b.x()) / b.width() * w;
        const double fruitX = 4 + (q.x() - fruitLeft) / fruitWidth * w;
        const double t = std::clamp((q.y() - (fruitTop - 10)) / 60, 0.0, 1.0);
        const double blend = t * t * (3 - 2 * t);
        return QPointF(crownX + (fruitX - crownX) * blend, (q.y() - b.y()) / b.height() * h);
    });
}

// ---- page 9 ----

Drawing grapes(QSizeF size) // Image9, 69 x 107
{
    return stretched(art("food/fruit/grapes_simple").recoloured([](const QColor &c) {
        if (c.hsvSaturation() > 80 && c.hsvHue() >= 280 && c.hsvHue() <= 330)
            return withHue(c, 278, 0.62);
        return c;
    }), QRectF(QPointF(0, 0), size));
}

Drawing strawberries(QSizeF) // Image32, 197 x 203
{
    Drawing d;
    const QColor stem(40, 120, 30), leafGreen(50, 150, 40);
    d.add(stroke(curve(QPointF(8, 30), QPointF(60, 10), QPointF(120, 12), QPointF(188, 34)), 5), stem);
    d.append(leaf(QPointF(40, 20), QPointF(10, 62), 30, leafGreen));
    d.append(leaf(QPointF(96, 15), QPointF(92, 60), 30, leafGreen, -0.1));
    d.append(leaf(QPointF(150, 20), QPointF(190, 64), 30, leafGreen, -0.1));
    d.append(leaf(QPointF(120, 16), QPointF(150, 6), 18, leafGreen));
    const Drawing &berry = art("food/fruit/strawberry_simple");
    const struct { QRectF r; QPointF top; double turn; } berries[] = {
        {QRectF(4, 66, 76, 96), QPointF(50, 22), -10},
        {QRectF(112, 62, 78, 98), QPointF(150, 24), 12},
        {QRectF(56, 96, 84, 106), QPointF(100, 16), 0},
    };
    for (const auto &b : berries) {
        const QPointF hang(b.r.center().x(), b.r.top() + 6);
        d.add(stroke(curve(b.top, b.top + QPointF(0, 20), hang - QPointF(0, 20), hang), 3), stem);
        d.append(berry.fitted(b.r).transformed(rotationAbout(b.r.center(), b.turn)));
    }
    return d;
}

Drawing cheese(QSizeF size) // Image33, 124 x 92
{
    Drawing d;
    d.append(stretched(art("food/small_plate"), QRectF(0, 48, size.width(), 43)));
    const QColor top(255, 226, 110), front(248, 200, 50), rind(226, 160, 30), hole(214, 150, 30), edge(110, 70, 10);
    const QPainterPath topFace = polygon({{12, 22}, {68, 6}, {112, 44}});
    const QPainterPath frontFace = polygon({{12, 22}, {112, 44}, {112, 72}, {12, 52}});
    const QPainterPath endFace = polygon({{12, 22}, {12, 52}, {4, 46}, {5, 18}});
    d.add(frontFace, front);
    d.add(topFace, top);
    d.add(endFace, rind);
    QPainterPath holesFront, holesTop;
    for (const auto &[x, y, rx, ry] : {std::tuple{30.0, 38.0, 6.0, 5.5}, {56.0, 52.0, 5.5, 5.0}, {86.0, 56.0, 6.5, 5.5},
                                       {40.0, 55.0, 3.5, 3.0}, {102.0, 64.0, 3.5, 3.0}, {72.0, 42.0, 3.0, 2.5},
                                       {16.0, 46.0, 3.0, 3.5}, {70.0, 66.0, 3.0, 2.5}})
        holesFront.addEllipse(QPointF(x, y), rx, ry);
    for (const auto &[x, y, rx, ry] : {std::tuple{42.0, 17.0, 6.0, 3.0}, {72.0, 24.0, 7.0, 3.5}, {92.0, 37.0, 4.0, 2.0}})
        holesTop.addEllipse(QPointF(x, y), rx, ry);
    d.add(holesFront.intersected(frontFace), hole);
    d.add(holesTop.intersected(topFace), hole);
    QPainterPath edges = topFace;
    edges.addPath(frontFace);
    edges.addPath(endFace);
    d.add(stroke(edges, 1.4), edge);
    return d;
}

Drawing watermelon(QSizeF size) // Image34, 140 x 93
{
    return stretched(art("food/fruit/watermelon_simple"), QRectF(QPointF(0, 0), size));
}

Drawing lemons(QSizeF size) // Image35, 61 x 92
{
    Drawing d;
    const Drawing &wedge = art("food/fruit/lemon_wedge_ganson");
    // The clip art's largest shape is the whole wedge: its edge, drawn dark, sets the
    // pale slices off from each other.
    const Shape *outer = &wedge.shapes.front();
    for (const Shape &s : wedge.shapes) {
        const QRectF a = s.path.boundingRect(), b = outer->path.boundingRect();
        if (a.width() * a.height() > b.width() * b.height())
            outer = &s;
    }
    Drawing outlined = wedge;
    outlined.add(stroke(outer->path, wedge.bounds().width() / 90), QColor(180, 150, 0));
    const double w = size.width(), step = size.height() / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF r(0, i * step, w, step);
        d.append(outlined.fitted(r).transformed(rotationAbout(r.center(), i == 1 ? 8 : -6)));
    }
    return d;
}

Drawing peach(QSizeF size) // Image36, 169 x 133
{
    return stretched(art("food/fruit/pesca_architetto_frances_01"), QRectF(QPointF(0, 0), size));
}

// Strawberry clip art without the seeds that would be specks at this size.
Drawing smallStrawberry(const QRectF &r)
{
    const Drawing &berry = art("food/fruit/strawberry_simple");
    const double minimum = berry.bounds().width() * 0.08;
    return berry.filtered([&](const Shape &s) {
        const QRectF b = s.path.boundingRect();
        return std::max(b.width(), b.height()) >= minimum;
    }).fitted(r);
}

Drawing cake(QSizeF) // Image37, 347 x 360; its upper right stays clear of the cheese
{
    // The fruit baskets cover the patch's upper left on the page, so the cake sits low.
    Drawing d;
    QPainterPath patch;
    patch.addRoundedRect(QRectF(4, 6, 304, 346), 40, 40);
    d.add(patch, QColor(252, 222, 232));
    const QColor glass(205, 225, 235), glassDark(120, 150, 170);
    const QPainterPath column = polygon({{154, 282}, {192, 282}, {184, 326}, {162, 326}});
    d.add(column, glass);
    d.add(stroke(column, 2), glassDark);
    d.add(ellipse(QPointF(173, 334), 74, 14), glass);
    d.add(stroke(ellipse(QPointF(173, 334), 74, 14), 2), glassDark);
    d.append(art("recreation/party/pink_cake_gabrielle_now_r").recoloured([](const QColor &c) {
        if (c.hsvHue() >= 160 && c.hsvHue() <= 200 && c.hsvSaturation() > 60)
            return QColor::fromHsv(200, c.hsvSaturation() / 5, std::min(255, c.value() * 11 / 10));
        return c;
    }).fitted(QRectF(18, 112, 310, 190)));
    for (const auto &[x, y, s] : {std::tuple{92.0, 142.0, 40.0}, {140.0, 132.0, 42.0}, {196.0, 130.0, 44.0}, {250.0, 138.0, 40.0},
                                  {118.0, 160.0, 42.0}, {172.0, 156.0, 44.0}, {226.0, 160.0, 42.0}})
        d.append(smallStrawberry(QRectF(x - s / 2, y - s * 0.6, s, s * 1.2)));
    return d;
}

// The tote from the clip art turned into a woven basket.
Drawing wickerBasket(const QRectF &target)
{
    const Drawing &tote = art("containers/cesto_architetto_frances_01");
    auto brown = [](const QColor &c) {
        if (c.hsvHue() >= 190 && c.hsvHue() <= 230) // the handles
            return QColor::fromHsv(28, 170, std::min(255, c.value() * 2 / 3));
        if (c.hsvSaturation() < 40)
            return c;
        return QColor::fromHsv(32, 150, c.value() * 4 / 5);
    };
    Drawing d;
    for (size_t i = 0; i < tote.shapes.size(); ++i) {
        d.shapes.push_back({tote.shapes[i].path, brown(tote.shapes[i].colour)});
        if (i == 3) {
            // Rows of woven strands over the body below the rim.
            const QRectF body = tote.shapes[0].path.boundingRect();
            QPainterPath belowRim;
            belowRim.addRect(body.adjusted(0, body.height() * 0.2, 0, 0));
            const QPainterPath panel = tote.shapes[0].path.intersected(belowRim);
            const QRectF pb = panel.boundingRect();
            QPainterPath strands;
            for (int row = 0; row * 7 < pb.height() + 7; ++row)
                for (int col = -1; col * 12 < pb.width() + 12; ++col)
                    strands.addEllipse(QRectF(pb.x() + col * 12 + (row % 2) * 6, pb.y() + row * 7 + 1, 10, 5));
            d.add(strands.intersected(panel), QColor(150, 95, 40));
        }
    }
    return d.fitted(target);
}

Drawing fruitBaskets(QSizeF) // Image38, 328 x 247
{
    Drawing d;
    // A checked cloth spread corner first, seen from above and in front, so its checks run in
    // perspective; its front left edge stays above the peach below on the page.
    const QPointF left(0, 180), back(120, 92), right(350, 128), front(238, 247);
    QTransform onCloth;
    QTransform::quadToQuad(QPolygonF({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), QPolygonF({left, back, right, front}), onCloth);
    const QPainterPath cloth = polygon({left, back, right, front}).intersected(polygon({{0, 0}, {328, 0}, {328, 247}, {0, 247}}));
    d.add(cloth, QColor(250, 250, 250));
    constexpr int checks = 9;
    QPainterPath red;
    for (int row = 0; row < checks; ++row)
        for (int col = 0; col < checks; ++col)
            if ((row + col) % 2 == 0)
                red.addPolygon(onCloth.map(QPolygonF(QRectF(double(col) / checks, double(row) / checks, 1.0 / checks, 1.0 / checks))));
    const QPainterPath redChecks = red.intersected(cloth);
    d.add(redChecks, QColor(210, 40, 40));
    // The baskets' shadows on the cloth.
    QPainterPath shadows = ellipse(QPointF(98, 194), 82, 10);
    shadows.addPath(ellipse(QPointF(262, 201), 50, 8));
    shadows = shadows.intersected(cloth);
    d.add(shadows, QColor(205, 195, 195));
    d.add(shadows.intersected(redChecks), QColor(150, 28, 28));
    d.add(stroke(cloth, 1.5), QColor(150, 30, 30));

    const Drawing &orange = art("food/fruit/orange_simple");
    const Drawing &banana = art("food/fruit/banana");
    // Big basket with oranges and bananas.
    d.append(banana.fitted(QRectF(80, 18, 120, 80)).transformed(rotationAbout(QPointF(140, 58), -20)));
    for (const auto &[x, y] : {std::pair{36.0, 66.0}, {76.0, 54.0}, {118.0, 62.0}, {56.0, 86.0}, {98.0, 84.0}, {140.0, 84.0}})
        d.append(orange.fitted(QRectF(x - 26, y - 26, 52, 52)));
    d.append(banana.fitted(QRectF(40, 30, 110, 70)).transformed(rotationAbout(QPointF(95, 65), 15)));
    d.append(wickerBasket(QRectF(10, 34, 172, 162)));
    // Small basket of red fruit.
    for (const auto &[x, y] : {std::pair{236.0, 118.0}, {258.0, 110.0}, {280.0, 118.0}, {248.0, 130.0}, {270.0, 130.0}}) {
        d.add(stroke(curve(QPointF(x, y - 10), QPointF(x + 2, y - 20), QPointF(x + 6, y - 26), QPointF(x + 10, y - 30)), 2),
              QColor(70, 110, 30));
        d.add(ellipse(QPointF(x, y), 11, 10), QColor(200, 20, 40));
        d.add(ellipse(QPointF(x - 4, y - 4), 3, 2.5), QColor(250, 150, 160));
    }
    d.append(wickerBasket(QRectF(210, 96, 100, 110)));
    return d;
}

} // namespace

std::vector<MetafilePicture> composeMetafilePictures()
{
    struct Entry {
        const char *name;
        int width, height;
        quint16 unitsPerInch;
        Drawing (*compose)(QSizeF);
    };
    const Entry entries[] = {
        {"Image24", 1097, 1941, 1000, rootVegetable}, {"Image25", 2184, 3161, 576, rose},
        {"Image26", 1249, 1063, 1000, cherryPie},     {"Image27", 1446, 2139, 1000, corn},
        {"Image28", 958, 1049, 1000, lightBulb},      {"Image29", 864, 937, 1000, pumpkin},
        {"Image30", 1133, 552, 1000, openBook},       {"Image31", 2336, 2927, 1000, pear},
        {"Image8", 1297, 2295, 1000, pineapple},      {"Image9", 721, 1115, 1000, grapes},
        {"Image32", 2051, 2117, 1000, strawberries},  {"Image33", 785, 583, 606, cheese},
        {"Image34", 1459, 966, 1000, watermelon},     {"Image35", 638, 963, 1000, lemons},
        {"Image36", 1765, 1389, 1000, peach},         {"Image37", 2188, 2269, 605, cake},
        {"Image38", 2072, 1561, 606, fruitBaskets},
    };
    std::vector<MetafilePicture> pictures;
    for (const Entry &e : entries) {
        MetafilePicture p{QString::fromLatin1(e.name), QSize(e.width, e.height), e.unitsPerInch, {}};
        const QSize natural = naturalSize(p);
        const Drawing pixels = e.compose(QSizeF(natural));
        p.drawing = pixels.transformed(QTransform::fromScale(double(e.width) / natural.width(),
                                                             double(e.height) / natural.height()));
        pictures.push_back(std::move(p));
    }
    return pictures;
}

} // namespace wmf
