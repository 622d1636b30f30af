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
    p.setClipPath(bed);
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

void discus(QPainter &p, QPointF centre, double size, bool facingRight, const QColor &colour)
{
    p.save();
    p.translate(centre);
    if (!facingRight)
        p.scale(-1, 1);
    // tail fan
    QPainterPath tail;
    tail.moveTo(-size * 0.85, 0);
    tail.lineTo(-size * 1.35, -size * 0.38);
    tail.quadTo(-size * 1.22, 0, -size * 1.35, size * 0.38);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(125));
    p.drawPath(tail);
    // fins round the disc, then the body
    p.setBrush(colour.darker(140));
    p.drawEllipse(QPointF(-size * 0.05, 0), size * 1.02, size * 1.08);
    QRadialGradient body(QPointF(size * 0.25, -size * 0.3), size * 1.2);
    body.setColorAt(0, colour.lighter(135));
    body.setColorAt(1, colour.darker(110));
    p.setBrush(body);
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), size * 0.9, size * 0.92);
    p.drawPath(disc);
    // the faint dark bars of a discus
    p.save();
    p.setClipPath(disc);
    p.setPen(QPen(QColor(colour.darker(170).red(), colour.darker(170).green(), colour.darker(170).blue(), 110), size * 0.1));
    for (int i = -3; i <= 3; ++i)
        p.drawLine(QPointF(i * size * 0.26, -size), QPointF(i * size * 0.26, size));
    p.restore();
    // eye and mouth
    p.setBrush(QColor(220, 40, 20));
    p.drawEllipse(QPointF(size * 0.52, -size * 0.12), size * 0.16, size * 0.16);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(size * 0.54, -size * 0.12), size * 0.08, size * 0.08);
    p.setPen(QPen(colour.darker(200), size * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.82, size * 0.12), QPointF(size * 0.9, size * 0.1));
    p.restore();
}

void aquarium(QPainter &p, double width, double height, Stage stage)
{
    // one framing for all three: the frame scaled to cover the picture, centred
    const double scale = std::max(width / frameWidth, height / frameHeight);
    p.save();
    p.translate((width - frameWidth * scale) / 2, (height - frameHeight * scale) / 2);
    p.scale(scale, scale);

    wall(p);
    art::Random random(70);
    const double growth = stage == Stage::Planted ? 0.16 : stage == Stage::Half ? 0.55 : 1.0;
    const QColor bright(110, 190, 60), deep(40, 140, 50), olive(120, 160, 40);

    if (stage == Stage::Grown) {
        // a thicket behind everything that hides the wall
        art::Random back(71);
        for (double x = -4; x < frameWidth + 6; x += 7)
            grassPlant(p, x, back.range(145, 170), 5, deep.darker(115), back);
        for (double x = 4; x < frameWidth; x += 11)
            stemPlant(p, x, back.range(128, 145), olive.darker(110), back);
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

    // fish: none in the new tank, three or four red ones half grown, seven red-orange when full
    struct Fish { double x, y, size; bool right; };
    if (stage == Stage::Half) {
        const Fish fish[] = {{60, 50, 11, true}, {128, 38, 10, false}, {100, 88, 12, true}, {150, 104, 9, false}};
        for (const Fish &f : fish)
            discus(p, QPointF(f.x, f.y), f.size, f.right, QColor(205, 35, 30));
    } else if (stage == Stage::Grown) {
        const Fish fish[] = {{40, 40, 10, true},  {92, 30, 11, false}, {148, 46, 10, true}, {64, 82, 12, false},
                             {124, 92, 11, true}, {170, 84, 9, false}, {36, 112, 9, true}};
        for (const Fish &f : fish)
            discus(p, QPointF(f.x, f.y), f.size, f.right, QColor(235, 85, 30));
    }

    // water: a blue-green cast, deeper towards the bottom, and light falling from the lamp
    QLinearGradient water(0, 0, 0, frameHeight);
    water.setColorAt(0, QColor(120, 220, 230, 45));
    water.setColorAt(1, QColor(0, 80, 110, 85));
    p.fillRect(QRectF(0, 0, frameWidth, frameHeight), water);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 40;
        QPolygonF ray({QPointF(x, 6), QPointF(x + 14, 6), QPointF(x + 44, gravelTop), QPointF(x + 22, gravelTop)});
        p.setBrush(QColor(255, 255, 230, 22));
        p.drawPolygon(ray);
    }
    p.restore();
    // the tank's black rims at the picture's edges, whatever the crop, and the water's surface
    p.fillRect(QRectF(0, 0, width, 5), QColor(20, 20, 22));
    p.fillRect(QRectF(0, 5, width, 1.5), QColor(200, 230, 235, 160));
    p.fillRect(QRectF(0, height - 4, width, 4), QColor(20, 20, 22));
}

} // namespace

void aquariumPlanted(QPainter &p) { aquarium(p, 183, 175, Stage::Planted); }
void aquariumGrown(QPainter &p) { aquarium(p, 201, 166, Stage::Grown); }
void aquariumHalf(QPainter &p) { aquarium(p, 185, 185, Stage::Half); }

} // namespace scenes
