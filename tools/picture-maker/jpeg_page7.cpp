// Page 7: one aquarium at three stages, drawn in one frame so that the same wall, gravel and
// plant places show in each; only the growth and the fish differ.
#include "jpeg_art.h"
#include "jpeg_scenes.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace scenes {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double frameWidth = 200, frameHeight = 180;
constexpr double gravelTop = 140;

enum class Stage { Planted, Half, Grown };

void wall(QPainter &p)
{
    art::Random random(7);
    p.fillRect(QRectF(0, 0, frameWidth, gravelTop + 5), QColor(70, 65, 60));
    const double rowHeight = 19;
    for (int row = 0; row * rowHeight < gravelTop + 5; ++row) {
        double x = -random.range(0, 30);
        const double y = 6 + row * rowHeight;
        while (x < frameWidth) {
            const double w = random.range(26, 44);
            const QRectF block(x + 1.2, y + 1.2, w - 2.4, rowHeight - 2.4);
            const double shade = random.range(0.82, 1.12);
            const double warm = random.range(-10, 10);
            const QColor stone(std::clamp(int(160 * shade + warm), 0, 255), std::clamp(int(150 * shade), 0, 255),
                               std::clamp(int(130 * shade - warm), 0, 255));
            QLinearGradient g(block.topLeft(), block.bottomRight());
            g.setColorAt(0, stone.lighter(115));
            g.setColorAt(1, stone.darker(125));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            // hewn stone: corners a little out of true
            auto corner = [&](QPointF c) { return c + QPointF(random.range(-1.5, 1.5), random.range(-1.2, 1.2)); };
            QPainterPath hewn;
            hewn.addPolygon(QPolygonF({corner(block.topLeft()), corner(block.topRight()), corner(block.bottomRight()),
                                       corner(block.bottomLeft())}));
            hewn.closeSubpath();
            p.drawPath(hewn);
            p.setBrush(QColor(255, 255, 240, 40));
            p.drawRect(QRectF(block.left() + 1, block.top() + 0.5, block.width() - 2, 2));
            // pits and speckles of the stone
            p.setBrush(QColor(90, 85, 75, 90));
            for (int i = 0; i < 4; ++i)
                p.drawEllipse(QPointF(random.range(block.left() + 3, block.right() - 3),
                                      random.range(block.top() + 3, block.bottom() - 3)),
                              random.range(0.6, 1.6), random.range(0.5, 1.2));
            x += w;
        }
    }
}

void gravel(QPainter &p)
{
    art::Random random(8);
    QPainterPath bed(QPointF(0, gravelTop + 2));
    for (int i = 0; i <= 10; ++i)
        bed.lineTo(i * frameWidth / 10, gravelTop + std::sin(i * 1.3) * 2.5);
    bed.lineTo(frameWidth, frameHeight);
    bed.lineTo(0, frameHeight);
    bed.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 34, 32));
    p.drawPath(bed);
    p.save();
    p.setClipPath(bed, Qt::IntersectClip);
    for (int i = 0; i < 1100; ++i) {
        const QPointF at(random.range(-2, frameWidth + 2), random.range(gravelTop - 3, frameHeight));
        const int shade = int(random.range(35, 95));
        p.setBrush(QColor(shade + int(random.range(0, 12)), shade, shade - int(random.range(0, 10))));
        p.drawEllipse(at, random.range(0.9, 2.2), random.range(0.7, 1.6));
    }
    p.restore();
}

// A stem plant: a stalk with pairs of small leaves; `height` 0..1 of the tank's water depth.
void stemPlant(QPainter &p, double x, double height, const QColor &green, art::Random &random)
{
    const double top = gravelTop - height;
    const double sway = random.range(-8, 8);
    QPainterPath stalk(QPointF(x, gravelTop + 2));
    stalk.quadTo(QPointF(x + sway, gravelTop - height * 0.5), QPointF(x + sway * 0.5, top));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(green.darker(150), 1.2));
    p.drawPath(stalk);
    const int pairs = std::max(2, int(height / 6));
    for (int i = 0; i < pairs; ++i) {
        const double t = (i + 0.6) / pairs;
        const QPointF at = stalk.pointAtPercent(1 - t * 0.95);
        const double leaf = 3 + 3.5 * std::min(1.0, height / 40);
        for (int side : {-1, 1}) {
            p.save();
            p.translate(at);
            p.rotate(side * (60 + random.range(-15, 15)));
            p.setPen(Qt::NoPen);
            p.setBrush(art::jitter(green, random, 15));
            p.drawEllipse(QPointF(0, -leaf * 0.9), leaf * 0.45, leaf);
            p.restore();
        }
    }
}

// Ribbon-like blades from one root, as vallisneria grows.
void grassPlant(QPainter &p, double x, double height, int blades, const QColor &green, art::Random &random)
{
    for (int i = 0; i < blades; ++i) {
        const double h = height * random.range(0.7, 1.05);
        const double lean = random.range(-0.35, 0.35) * h;
        QPainterPath blade(QPointF(x - 1.2, gravelTop + 2));
        blade.cubicTo(QPointF(x - 1.5, gravelTop - h * 0.4), QPointF(x + lean * 0.6, gravelTop - h * 0.8),
                      QPointF(x + lean, gravelTop - h));
        blade.cubicTo(QPointF(x + lean * 0.6 + 2, gravelTop - h * 0.8), QPointF(x + 1.5, gravelTop - h * 0.4),
                      QPointF(x + 1.2, gravelTop + 2));
        p.setPen(QPen(green.darker(130), 0.4));
        p.setBrush(art::jitter(green, random, 20));
        p.drawPath(blade);
    }
}

// A rosette of broad sword leaves.
void swordPlant(QPainter &p, double x, double height, const QColor &green, art::Random &random)
{
    const int leaves = 7;
    for (int i = 0; i < leaves; ++i) {
        const double angle = -70 + 140.0 * i / (leaves - 1) + random.range(-8, 8);
        const double len = height * (1 - std::abs(angle) / 200) * random.range(0.85, 1.05);
        p.save();
        p.translate(x, gravelTop + 2);
        p.rotate(angle);
        QPainterPath leaf(QPointF(0, 0));
        leaf.cubicTo(QPointF(len * 0.2, -len * 0.35), QPointF(len * 0.16, -len * 0.8), QPointF(0, -len));
        leaf.cubicTo(QPointF(-len * 0.16, -len * 0.8), QPointF(-len * 0.2, -len * 0.35), QPointF(0, 0));
        QLinearGradient g(-len * 0.2, 0, len * 0.2, 0);
        const QColor c = art::jitter(green, random, 15);
        g.setColorAt(0, c.darker(125));
        g.setColorAt(0.5, c.lighter(115));
        g.setColorAt(1, c.darker(125));
        p.setPen(QPen(c.darker(160), 0.4));
        p.setBrush(g);
        p.drawPath(leaf);
        p.setPen(QPen(c.lighter(140), 0.4));
        p.drawLine(QPointF(0, 0), QPointF(0, -len * 0.95));
        p.restore();
    }
}

// A discus seen from the side: a round, flat body with tall fins along its back and belly that
// taper towards the tail, a fan tail, dark bars and the wavy blue lines of a red turquoise.
void discus(QPainter &p, QPointF centre, double size, bool facingRight, const QColor &colour)
{
    p.save();
    p.translate(centre);
    if (!facingRight)
        p.scale(-1, 1);
    p.scale(size, size); // the body's radius is 1
    const QColor outline = colour.darker(260);
    const QColor finColour = colour.darker(135);
    auto finRays = [&](const QPainterPath &fin, QPointF from, double fromAngle, double toAngle, int rays, double length) {
        p.save();
        p.setClipPath(fin);
        p.setPen(QPen(colour.darker(170), 0.05));
        for (int i = 0; i <= rays; ++i) {
            const double a = (fromAngle + (toAngle - fromAngle) * i / rays) * pi / 180;
            p.drawLine(from, from + QPointF(std::cos(a), -std::sin(a)) * length);
        }
        p.restore();
    };

    // tail: a fan behind a short, narrow root
    QPainterPath tail(QPointF(-0.92, -0.14));
    tail.cubicTo(QPointF(-1.2, -0.2), QPointF(-1.5, -0.7), QPointF(-1.75, -0.62));
    tail.quadTo(QPointF(-1.58, 0), QPointF(-1.75, 0.62));
    tail.cubicTo(QPointF(-1.5, 0.7), QPointF(-1.2, 0.2), QPointF(-0.92, 0.14));
    tail.closeSubpath();
    p.setPen(QPen(outline, 0.06));
    p.setBrush(finColour);
    p.drawPath(tail);
    finRays(tail, QPointF(-0.95, 0), 150, 210, 6, 0.8);

    // dorsal fin from behind the head along the back to a point over the tail root, and the
    // anal fin below, its mirror
    QPainterPath dorsal(QPointF(0.45, -0.78));
    dorsal.cubicTo(QPointF(0.2, -1.55), QPointF(-0.8, -1.5), QPointF(-1.22, -0.38));
    dorsal.cubicTo(QPointF(-1.0, -0.3), QPointF(-0.8, -0.3), QPointF(-0.6, -0.4));
    dorsal.closeSubpath();
    QPainterPath anal = QTransform::fromScale(1, -1).map(dorsal);
    for (const QPainterPath &fin : {dorsal, anal}) {
        p.setPen(QPen(outline, 0.06));
        p.setBrush(finColour);
        p.drawPath(fin);
        finRays(fin, QPointF(-0.1, 0), 20, 200, 14, 1.6);
        // the fin's pale blue edge
        p.setPen(QPen(QColor(120, 215, 245), 0.12));
        p.setBrush(Qt::NoBrush);
        p.drawPath(fin);
    }

    // body: nearly round, the forehead steep, a small snout
    QPainterPath body(QPointF(1.04, 0.06));
    body.cubicTo(QPointF(1.0, -0.45), QPointF(0.62, -0.92), QPointF(0.0, -0.9));
    body.cubicTo(QPointF(-0.62, -0.88), QPointF(-0.98, -0.45), QPointF(-0.98, 0));
    body.cubicTo(QPointF(-0.98, 0.45), QPointF(-0.62, 0.88), QPointF(0.0, 0.9));
    body.cubicTo(QPointF(0.62, 0.92), QPointF(1.0, 0.5), QPointF(1.04, 0.06));
    body.closeSubpath();
    QRadialGradient shade(QPointF(0.25, -0.35), 1.4);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    // nine faint dark bars, the first through the eye, and a few pale speckles
    p.setPen(QPen(QColor(outline.red(), outline.green(), outline.blue(), 55), 0.08));
    for (int i = 0; i < 9; ++i) {
        const double x = 0.62 - i * 0.2;
        p.drawLine(QPointF(x, -1.1), QPointF(x, 1.1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 150, 150));
    for (const auto &[x, y] : {std::pair{-0.2, -0.5}, {-0.5, -0.2}, {0.05, 0.45}, {-0.45, 0.4}, {0.2, -0.1}, {-0.7, 0.1}})
        p.drawEllipse(QPointF(x, y), 0.07, 0.07);
    p.restore();
    p.setPen(QPen(outline, 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // gill cover, eye and mouth
    p.setPen(QPen(colour.darker(170), 0.06));
    QPainterPath gill(QPointF(0.4, -0.55));
    gill.quadTo(QPointF(0.22, -0.1), QPointF(0.32, 0.35));
    p.drawPath(gill);
    p.setPen(QPen(Qt::black, 0.04));
    p.setBrush(QColor(230, 40, 20));
    p.drawEllipse(QPointF(0.62, -0.28), 0.17, 0.17);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0.64, -0.28), 0.08, 0.08);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0.6, -0.32), 0.035, 0.035);
    p.setPen(QPen(outline, 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.9, 0.14), QPointF(1.0, 0.12));
    p.restore();
}

// Bubbles rising from an air stone on the gravel.
void bubbles(QPainter &p, double x, art::Random &random)
{
    p.setBrush(QColor(235, 250, 255, 90));
    p.setPen(QPen(QColor(255, 255, 255, 220), 0.6));
    double y = gravelTop - 2;
    while (y > 8) {
        const double r = 1.0 + (gravelTop - y) / gravelTop * 1.6 + random.range(0, 0.6);
        p.drawEllipse(QPointF(x + random.range(-2.5, 2.5) * (1 - y / gravelTop), y), r, r);
        y -= random.range(5, 10);
    }
    p.setBrush(QColor(60, 60, 70));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(x - 5, gravelTop - 1, 10, 4), 2, 2);
}

void aquarium(QPainter &p, double width, double height, Stage stage)
{
    // The room: a pale wall behind the tank, the top of its wooden stand below.
    p.fillRect(QRectF(0, 0, width, height), QColor(226, 220, 206));
    p.fillRect(QRectF(0, height - 9, width, 9), QColor(105, 70, 45));
    p.fillRect(QRectF(0, height - 9, width, 1.5), QColor(150, 110, 80));
    const QRectF tank(4, 5, width - 8, height - 14);
    const QRectF water = tank.adjusted(3, 9, -3, -5);

    // what lies behind the front glass, one framing for all three: the frame scaled to cover
    // the water, its top at the surface
    p.save();
    p.setClipRect(water);
    const double scale = std::max(water.width() / frameWidth, water.height() / frameHeight);
    p.translate(water.left() + (water.width() - frameWidth * scale) / 2, water.top());
    p.scale(scale, scale);

    wall(p);
    art::Random random(70);
    const double growth = stage == Stage::Planted ? 0.25 : stage == Stage::Half ? 0.55 : 1.0;
    const QColor bright(110, 190, 60), deep(40, 140, 50), olive(120, 160, 40);

    if (stage == Stage::Grown) {
        // a thicket behind everything that hides the wall
        art::Random back(71);
        for (double x = -4; x < frameWidth + 6; x += 7)
            grassPlant(p, x, back.range(145, 170), 5, deep.darker(150), back);
        for (double x = 4; x < frameWidth; x += 11)
            stemPlant(p, x, back.range(128, 145), olive.darker(135), back);
    }
    // the same planting places at every stage
    struct Spot { double x; int kind; double size; };
    const Spot spots[] = {
        {18, 1, 130}, {40, 0, 110}, {62, 2, 80}, {88, 1, 120}, {112, 0, 95},
        {134, 2, 90}, {156, 1, 125}, {178, 0, 105}, {28, 2, 60}, {146, 0, 70},
    };
    for (const Spot &spot : spots) {
        const double h = spot.size * growth;
        switch (spot.kind) {
        case 0: stemPlant(p, spot.x, h, bright, random); break;
        case 1: grassPlant(p, spot.x, h, stage == Stage::Planted ? 4 : 7, deep, random); break;
        default: swordPlant(p, spot.x, h * 0.8, olive, random); break;
        }
    }
    if (stage == Stage::Grown) {
        art::Random front(72);
        for (double x = 8; x < frameWidth; x += 22)
            swordPlant(p, x + front.range(-4, 4), front.range(40, 60), bright, front);
    }
    gravel(p);
    art::Random air(73);
    bubbles(p, 170, air);

    // water: a blue-green cast, deeper towards the bottom, and light falling from the lamp
    QLinearGradient tint(0, 0, 0, frameHeight);
    tint.setColorAt(0, QColor(90, 210, 225, 60));
    tint.setColorAt(1, QColor(0, 90, 120, 100));
    p.fillRect(QRectF(0, 0, frameWidth, frameHeight), tint);
    // fish, in front of the water's cast so they keep their colour: none in the new tank, three or four red ones half grown, seven red-orange when full
    struct Fish { double x, y, size; bool right; };
    if (stage == Stage::Half) {
        const Fish fish[] = {{52, 48, 15, true}, {136, 34, 13, false}, {102, 92, 16, true}, {154, 106, 12, false}};
        for (const Fish &f : fish)
            discus(p, QPointF(f.x, f.y), f.size, f.right, QColor(215, 45, 30));
    } else if (stage == Stage::Grown) {
        const Fish fish[] = {{36, 34, 13, true},  {94, 26, 14, false}, {152, 40, 13, true}, {60, 80, 15, false},
                             {126, 88, 14, true}, {174, 96, 12, false}, {32, 118, 12, true}};
        for (const Fish &f : fish)
            discus(p, QPointF(f.x, f.y), f.size, f.right, QColor(240, 95, 30));
    }

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 40;
        QPolygonF ray({QPointF(x, 0), QPointF(x + 14, 0), QPointF(x + 44, gravelTop), QPointF(x + 22, gravelTop)});
        p.setBrush(QColor(255, 255, 230, 22));
        p.drawPolygon(ray);
    }
    p.restore();

    // the surface seen from just below: a bright, rippled band under the lid
    QPainterPath surface(water.topLeft());
    surface.lineTo(water.topRight());
    for (int i = 16; i >= 0; --i)
        surface.lineTo(water.left() + water.width() * i / 16, water.top() + 4 + std::sin(i * 1.7) * 0.9);
    surface.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 235, 240, 200));
    p.drawPath(surface);

    // the front glass: two faint reflections across it
    p.save();
    p.setClipRect(water);
    for (const auto &[x, w] : {std::pair{0.18, 10.0}, {0.3, 4.0}}) {
        const double x0 = water.left() + water.width() * x;
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawPolygon(QPolygonF({QPointF(x0, water.top()), QPointF(x0 + w, water.top()),
                                 QPointF(x0 + w - 40, water.bottom()), QPointF(x0 - 40, water.bottom())}));
    }
    p.restore();

    // the frame: the black lid with its lamp, the bottom rim, and the glass edges at the sides
    p.setBrush(QColor(22, 22, 24));
    p.drawRoundedRect(QRectF(tank.left() - 1, tank.top() - 1, tank.width() + 2, 10), 2.5, 2.5);
    p.setBrush(QColor(70, 72, 76));
    p.drawRect(QRectF(tank.left() + 2, tank.top() + 1, tank.width() - 4, 1.5));
    p.setBrush(QColor(22, 22, 24));
    p.drawRect(QRectF(tank.left() - 1, tank.bottom() - 5, tank.width() + 2, 5));
    for (const double x : {tank.left(), tank.right() - 3}) {
        p.setBrush(QColor(30, 40, 38));
        p.drawRect(QRectF(x, water.top(), 3, water.height()));
        p.setBrush(QColor(170, 220, 200, 200));
        p.drawRect(QRectF(x + (x == tank.left() ? 2 : 0.2), water.top(), 0.8, water.height()));
    }
}

} // namespace

void aquariumPlanted(QPainter &p) { aquarium(p, 183, 175, Stage::Planted); }
void aquariumGrown(QPainter &p) { aquarium(p, 201, 166, Stage::Grown); }
void aquariumHalf(QPainter &p) { aquarium(p, 185, 185, Stage::Half); }

} // namespace scenes
