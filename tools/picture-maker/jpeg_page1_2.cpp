// Page 1's lifebuoy on the water and page 2's six objects on white.
#include "jpeg_art.h"
#include "jpeg_scenes.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace scenes {

namespace {

constexpr double pi = std::numbers::pi;

// Degrees run counter-clockwise from three o'clock, as in Qt's arcs, so these points line up with
// annulusSector. The sine is subtracted because y grows downwards: centre (75, 118), radius 39 and
// 90 degrees give (75, 79), straight above.
QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = degrees * pi / 180.0;
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// Runs along the outer arc, then back along the inner one with the span negated; arcTo adds the
// line joining the two. With a span of 360 the result is a full ring, whose middle stays open
// under the path's default odd-even fill.
QPainterPath annulusSector(QPointF c, double inner, double outer, double fromDeg, double spanDeg)
{
    QPainterPath path;
    path.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), fromDeg);
    path.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), fromDeg, spanDeg);
    path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), fromDeg + spanDeg, -spanDeg);
    path.closeSubpath();
    return path;
}

// A soft shadow on the white ground under an object.
void groundShadow(QPainter &p, const QRectF &ellipse)
{
    // The gradient is round, so a circle of the ellipse's width is painted and squeezed to its
    // height. For 125 x 16 the radius 62.5 is scaled by 0.128 to a half-height of 8. The width
    // must not be zero.
    QRadialGradient g(ellipse.center(), ellipse.width() / 2);
    g.setColorAt(0, QColor(0, 0, 0, 70));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(ellipse.center());
    p.scale(1, ellipse.height() / ellipse.width());
    // Moving to the centre and back makes the squeeze work about the centre; otherwise the shadow
    // would also shift vertically.
    p.translate(-ellipse.center());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(ellipse.center(), ellipse.width() / 2, ellipse.width() / 2);
    p.restore();
}

} // namespace

// Painted back to front: water, ripples, shadow, tube, straps, rope, glints. The painter is not
// saved, so its pen and brush are left changed on return.
void lifebuoy(QPainter &p)
{
    const QRectF all(0, 0, 480, 457);
    QLinearGradient water(0, 0, 480, 457);
    water.setColorAt(0, QColor(120, 225, 225));
    water.setColorAt(0.5, QColor(40, 190, 200));
    water.setColorAt(1, QColor(10, 140, 165));
    p.fillRect(all, water);

    // ripples and glints on the water
    art::Random random(1);
    // The fixed seed repeats the same ripples on each run. They depend on the order of the random
    // calls: one more or one fewer inside the loop moves the ripples after it. Starting x at -40
    // lets some waves enter across the left edge.
    for (int i = 0; i < 140; ++i) {
        const double x = random.range(-40, 480);
        const double y = random.range(0, 457);
        const double len = random.range(25, 80);
        QPainterPath wave(QPointF(x, y));
        wave.cubicTo(x + len * 0.3, y - 5, x + len * 0.6, y + 5, x + len, y);
        const bool light = random.next() < 0.6;
        p.setPen(QPen(light ? QColor(230, 255, 255, 110) : QColor(0, 90, 120, 60), random.range(1.5, 4),
                      Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }

    const QPointF c(232, 214);
    const double outer = 190, inner = 92, mid = (outer + inner) / 2;

    // the ring's shadow in the water and a ripple ring around it
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 90, 70));
    p.drawPath(annulusSector(c + QPointF(14, 18), inner - 6, outer + 6, 0, 360));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(225, 255, 255, 140), 5));
    p.drawEllipse(c + QPointF(4, 6), outer + 16, outer + 14);

    // tube shading: dark at both edges, bright along the crest
    QRadialGradient tube(c, outer);
    // Gradient positions are fractions of the outer radius, so the tube begins at 92 / 190, about
    // 0.484. The form r0 + (1 - r0) * f turns f from 0 to 1 into a place across the tube: 0.45
    // gives about 0.716, a radius near 136, close to the middle of the tube at 141.
    const double r0 = inner / outer;
    tube.setColorAt(r0, QColor(170, 180, 190));
    tube.setColorAt(r0 + (1 - r0) * 0.25, QColor(245, 248, 250));
    tube.setColorAt(r0 + (1 - r0) * 0.45, QColor(255, 255, 255));
    tube.setColorAt(r0 + (1 - r0) * 0.8, QColor(225, 230, 235));
    tube.setColorAt(1.0, QColor(160, 170, 180));
    const QPainterPath ring = annulusSector(c, inner, outer, 0, 360);
    p.setPen(Qt::NoPen);
    p.setBrush(tube);
    p.drawPath(ring);

    // rainbow straps wrapped round the tube at four places, and the grab rope between them
    const QColor rainbow[] = {QColor(230, 30, 40), QColor(255, 140, 0), QColor(255, 220, 0),
                              QColor(40, 170, 60), QColor(30, 100, 220), QColor(130, 50, 170)};
    // A translucent layer over the stripes that darkens both edges and lightens the part towards
    // the crest, so the flat colours follow the roundness of the tube.
    QRadialGradient strapShade(c, outer);
    strapShade.setColorAt(r0, QColor(0, 0, 0, 90));
    strapShade.setColorAt(r0 + (1 - r0) * 0.4, QColor(255, 255, 255, 60));
    strapShade.setColorAt(r0 + (1 - r0) * 0.55, QColor(255, 255, 255, 0));
    strapShade.setColorAt(1.0, QColor(0, 0, 0, 90));
    const double strapSpan = 24;
    for (int k = 0; k < 4; ++k) {
        // Centres the straps on the diagonals: the first covers 33 to 57 degrees, the next 123 to
        // 147.
        const double start = 45 + 90 * k - strapSpan / 2;
        for (int s = 0; s < 6; ++s) {
            p.setBrush(rainbow[s]);
            // Each stripe is 4 degrees wide plus 0.3 of overlap, so no thin gap shows between
            // neighbours; the next stripe paints over the excess. The 2 units beyond both radii
            // make the strap look wrapped round the tube.
            p.drawPath(annulusSector(c, inner - 2, outer + 2, start + s * strapSpan / 6, strapSpan / 6 + 0.3));
        }
        p.setBrush(strapShade);
        p.drawPath(annulusSector(c, inner - 2, outer + 2, start, strapSpan));
    }
    for (int k = 0; k < 4; ++k) {
        // The rope ends 3 degrees inside the straps, so no gap opens between them: the first piece
        // runs from 54 to 126 degrees, while its straps end at 57 and begin at 123.
        const double a0 = 45 + 90 * k + strapSpan / 2 - 3, a1 = 45 + 90 * (k + 1) - strapSpan / 2 + 3;
        QPainterPath rope(polar(c, outer - 2, a0));
        // The control points at radius 252 pull the rope out to only about 213, some 23 beyond the
        // ring. With the centre at y = 214 the top loop nearly reaches the picture's upper edge,
        // so there is no room for a wider bulge.
        rope.cubicTo(polar(c, outer + 62, a0 + 14), polar(c, outer + 62, a1 - 14), polar(c, outer - 2, a1));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 60, 80, 90), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rope.translated(5, 7));
        p.setPen(QPen(QColor(60, 60, 70), 7.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rope);
        // Narrower than the dark stroke beneath by 2, which leaves an outline 1 wide on each side.
        // The strokes have to stay in this order.
        p.setPen(QPen(QColor(245, 240, 225), 5.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rope);
        // the twist of the rope
        p.setPen(QPen(QColor(170, 160, 140), 1.4, Qt::DashLine, Qt::FlatCap));
        p.drawPath(rope);
    }
    // a wet glint on the crest
    p.setPen(QPen(QColor(255, 255, 255, 200), 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, hence the factor 16: this arc runs from 100 to 140
    // degrees, at the upper left.
    p.drawArc(QRectF(c.x() - mid - 10, c.y() - mid - 10, 2 * mid + 20, 2 * mid + 20), 100 * 16, 40 * 16);
    p.drawArc(QRectF(c.x() - mid - 10, c.y() - mid - 10, 2 * mid + 20, 2 * mid + 20), 150 * 16, 12 * 16);
    // water seen through the middle keeps a little ripple
    p.setPen(QPen(QColor(230, 255, 255, 120), 3));
    p.drawArc(QRectF(c.x() - inner + 15, c.y() - inner + 20, 2 * inner - 30, 2 * inner - 40), 200 * 16, 120 * 16);
}

// The shadow goes first, because the drawing's lower edge overlaps it and has to cover it.
void floppy(QPainter &p)
{
    groundShadow(p, QRectF(15, 128, 125, 16));
    art::drawClipArt(p, QStringLiteral("computer/floppy"), QRectF(6, 4, 138, 136));
}

void computer(QPainter &p)
{
    groundShadow(p, QRectF(2, 118, 137, 26));
    art::drawClipArt(p, QStringLiteral("computer/hardware/computer-aj_aj_ashton_01"), QRectF(0, 8, 141, 136));
}

void printer(QPainter &p)
{
    // A box seen from the front, a little from the right and above: `front` is its front face,
    // `depth` the step from the front to the back.
    const QRectF front(16, 72, 130, 52);
    const QPointF depth(34, -30);
    // Turns a place on the top face into picture coordinates: u runs from left to right, w from
    // the front edge to the back. onTop(0.5, 1) is (81, 72) plus (34, -30), so (115, 42), the
    // middle of the back edge.
    auto onTop = [&](double u, double w) { return QPointF(front.left() + front.width() * u, front.top()) + depth * w; };
    auto face = [](std::initializer_list<QPointF> corners) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(corners)));
        // addPolygon leaves the outline open; closing it draws the last edge too.
        path.closeSubpath();
        return path;
    };
    // The page is passed as a mapping from (u, v) in the unit square, v downwards, so one routine
    // letters both the lying and the rising sheet. It leaves its own pen set, so the caller
    // chooses a new one afterwards.
    auto printedLines = [&](const std::function<QPointF(double, double)> &on, int lines) {
        p.setPen(QPen(QColor(80, 80, 95), 1.0));
        for (int line = 0; line < lines; ++line) {
            // Spreads the lines from 0.2 to 0.8 of the page: five lines give 0.2, 0.35, 0.5, 0.65
            // and 0.8. At least two are needed, as lines - 1 is a divisor. The last one stops half
            // way, like the end of a paragraph.
            const double v = 0.2 + line * 0.6 / (lines - 1);
            p.drawLine(on(0.12, v), on(line == lines - 1 ? 0.5 : 0.88, v));
        }
    };
    groundShadow(p, QRectF(4, 116, 192, 30));
    const QPen edge(QColor(80, 84, 90), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(edge);
    QLinearGradient frontShade(front.topLeft(), front.bottomLeft());
    frontShade.setColorAt(0, QColor(190, 194, 200));
    frontShade.setColorAt(1, QColor(158, 162, 168));
    p.setBrush(frontShade);
    p.drawPath(face({front.topLeft(), front.topRight(), front.bottomRight(), front.bottomLeft()}));
    p.setBrush(QColor(126, 130, 137));
    // The side face is the front's right edge moved along depth, so it shares its corners with the
    // front and the top.
    p.drawPath(face({front.topRight(), front.topRight() + depth, front.bottomRight() + depth, front.bottomRight()}));
    p.setBrush(QColor(214, 217, 222));
    p.drawPath(face({onTop(0, 0), onTop(1, 0), onTop(1, 1), onTop(0, 1)}));

    // the output bin sunk into the top, a printed page lying in it and the next one coming
    // out of the slot at its back
    p.setBrush(QColor(150, 154, 160));
    p.drawPath(face({onTop(0.08, 0.1), onTop(0.7, 0.1), onTop(0.7, 0.88), onTop(0.08, 0.88)}));
    const QPointF lift(0, -2);
    // The page's top edge lies towards the back, at depth 0.72, and its bottom edge at 0.16, both
    // inside the bin's 0.1 to 0.88.
    auto lying = [&](double u, double v) { return onTop(0.14 + 0.5 * u, 0.72 - 0.56 * v) + lift; };
    p.setPen(QPen(QColor(150, 150, 150), 0.6));
    p.setBrush(Qt::white);
    p.drawPath(face({lying(0, 0), lying(1, 0), lying(1, 1), lying(0, 1)}));
    printedLines(lying, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 42, 46));
    p.drawPath(face({onTop(0.12, 0.78), onTop(0.66, 0.78), onTop(0.66, 0.84), onTop(0.12, 0.84)}));
    const QPointF up(4, -34);
    // v = 1 is the page's lower edge, at depth 0.81 in the middle of the slot, and v = 0 is 34
    // above it. The sheet is painted after the slot, so it seems to come out of it.
    auto rising = [&](double u, double v) { return onTop(0.14 + 0.5 * u, 0.81) + up * (1 - v); };
    p.setPen(QPen(QColor(140, 140, 140), 0.6));
    p.setBrush(QColor(252, 252, 252));
    p.drawPath(face({rising(0, 0), rising(1, 0), rising(1, 1), rising(0, 1)}));
    printedLines(rising, 4);

    // the control panel: a small display and buttons
    p.setPen(QPen(QColor(60, 62, 66), 0.7));
    p.setBrush(QColor(92, 96, 102));
    p.drawPath(face({onTop(0.75, 0.1), onTop(0.96, 0.1), onTop(0.96, 0.82), onTop(0.75, 0.82)}));
    p.setBrush(QColor(150, 214, 120));
    p.drawPath(face({onTop(0.77, 0.5), onTop(0.94, 0.5), onTop(0.94, 0.74), onTop(0.77, 0.74)}));
    const QColor buttons[] = {QColor(60, 200, 70), QColor(250, 150, 30), QColor(220, 222, 226)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(buttons[i]);
        p.drawEllipse(onTop(0.79 + i * 0.065, 0.25), 2.8, 2.2);
    }

    // the paper cassette pulled out a little: its front with a grip, the paper stack on top
    const QRectF opening(front.left() + 8, front.top() + 30, front.width() - 16, 18);
    // Against the depth direction, that is, towards the viewer: about 7.5 left and 6.6 down.
    const QPointF out = -depth * 0.22;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 47, 52));
    p.drawRect(opening);
    p.setPen(QPen(QColor(170, 170, 170), 0.6));
    p.setBrush(QColor(250, 250, 250));
    const QPointF stack(0, 3);
    p.drawPath(face({opening.topLeft() + stack + QPointF(2, 0), opening.topRight() + stack - QPointF(2, 0),
                     opening.topRight() + stack - QPointF(2, 0) + out, opening.topLeft() + stack + QPointF(2, 0) + out}));
    p.setPen(edge);
    p.setBrush(QColor(150, 154, 160));
    // The top is lowered by 4 so that the paper, painted before the drawer, still shows above the
    // drawer's front.
    const QRectF drawer = opening.translated(out).adjusted(0, 4, 0, 0);
    p.drawPath(face({drawer.topRight(), drawer.topRight() - out, drawer.bottomRight() - out, drawer.bottomRight()}));
    p.setBrush(QColor(172, 176, 182));
    p.drawRect(drawer);
    p.setBrush(QColor(60, 62, 66));
    p.drawRoundedRect(QRectF(drawer.center().x() - 16, drawer.top() + 4, 32, 5), 2.5, 2.5);
    // the seam of the front cover, and vents on the side
    p.setPen(QPen(QColor(110, 114, 120), 0.8));
    p.drawLine(QPointF(front.left() + 4, front.top() + 22), QPointF(front.right() - 4, front.top() + 22));
    p.setPen(QPen(QColor(95, 98, 104), 1.0));
    for (int i = 0; i < 5; ++i) {
        // Starts a quarter of the way back and covers half the depth, which leaves equal margins
        // on the side face.
        const QPointF a = front.topRight() + depth * 0.25 + QPointF(0, 12 + i * 5), b = a + depth * 0.5;
        p.drawLine(a, b);
    }
}

void rosesDvd(QPainter &p)
{
    const QPointF c(75, 75);
    groundShadow(p, QRectF(8, 128, 134, 20));
    // A silver printable face, whose rainbow sheen and rim make the disc read first; the roses
    // are printed as a garland round its lower half.
    QConicalGradient sheen(c, 20);
    const QColor silver(205, 208, 214);
    const QColor bands[] = {silver, QColor(255, 170, 215), QColor(150, 205, 255), QColor(170, 245, 190),
                            QColor(255, 240, 150), silver};
    // Repeats the bands in both halves of the turn, at 0 to 0.45 and 0.5 to 0.95, so opposite
    // sides of the disc shine alike. Silver at both 0 and 1 hides the seam where the conical
    // gradient closes.
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 6; ++i)
            sheen.setColorAt(half * 0.5 + i * 0.09, bands[i]);
    sheen.setColorAt(1.0, silver);
    p.setPen(QPen(QColor(90, 92, 98), 1.2));
    p.setBrush(sheen);
    p.drawEllipse(c, 71, 71);

    // Covers 150 to 390 degrees, through the bottom, and leaves the upper 120 degrees free for the
    // lettering. The clip cuts the roses off at the hub and the rim; drawClipArt only narrows it
    // further.
    const QPainterPath band = annulusSector(c, 27, 68, 150, 240);
    p.save();
    p.setClipPath(band);
    struct Rose { double x, y, size, angle; QColor tint; };
    const Rose roses[] = {
        {-2, 40, 42, -30, QColor(255, 190, 10)}, {6, 80, 46, -10, QColor(255, 120, 0)},
        {44, 98, 46, 10, QColor(255, 205, 20)}, {86, 86, 46, 30, QColor(250, 110, 10)},
        {106, 46, 42, 40, QColor(255, 185, 0)},
    };
    for (const Rose &rose : roses) {
        p.save();
        // x and y give the corner of the rose's square before rotation. Moving the origin to the
        // square's centre first makes the rose turn in place: the first one turns about (19, 61).
        p.translate(rose.x + rose.size / 2, rose.y + rose.size / 2);
        p.rotate(rose.angle);
        const QColor tint = rose.tint;
        art::drawClipArt(p, QStringLiteral("unsorted/rosa2"), QRectF(-rose.size / 2, -rose.size / 2, rose.size, rose.size),
                         [tint](const QColor &col) {
                             // petals take the rose's tint, leaves stay green
                             if (col.red() > col.green() + 40) {
                                 // Squeezes the lightness into 0.36 to 0.91, so shading survives
                                 // while the darkest petal tones still show the tint; 0.5 becomes
                                 // 0.635.
                                 const float l = 0.36f + col.lightnessF() * 0.55f;
                                 return QColor::fromHslF(tint.hslHueF(), 1.0f, l);
                             }
                             return col;
                         });
        p.restore();
    }
    p.restore();

    // the edge of the disc and of its printable face
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(240, 242, 246), 1.6));
    p.drawEllipse(c, 69, 69);
    p.setPen(QPen(QColor(130, 132, 138), 0.8));
    p.drawEllipse(c, 67.5, 67.5);

    // the clear hub with its stacking ring, and the hole, which shows the ground beneath
    p.setPen(QPen(QColor(150, 155, 162), 0.8));
    p.setBrush(QColor(236, 238, 241));
    // The circles go from largest to smallest, since each one covers the middle of the one before.
    p.drawEllipse(c, 24, 24);
    p.setBrush(QColor(214, 218, 224));
    p.drawEllipse(c, 16, 16);
    p.setBrush(QColor(236, 238, 241));
    p.drawEllipse(c, 12, 12);
    p.setPen(QPen(QColor(110, 112, 118), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 7.5, 7.5);

    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the lettering the same whatever the resolution of the paint device.
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(60, 60, 70));
    p.drawText(QRectF(78, 26, 50, 16), Qt::AlignCenter, QStringLiteral("DVD-R"));

    // a streak of light across the shiny face
    p.save();
    // The inner radius equals that of the hole, so the streak touches neither the hole nor the
    // ground outside the disc.
    p.setClipPath(annulusSector(c, 7.5, 71, 0, 360));
    QLinearGradient gloss(QPointF(30, 30), QPointF(60, 60));
    gloss.setColorAt(0, QColor(255, 255, 255, 0));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // Beyond its two end points the gradient continues with its transparent end colours, so
    // filling the whole square shows only the diagonal band.
    p.drawRect(QRectF(0, 0, 150, 150));
    p.restore();
}

void toyAlarmClock(QPainter &p)
{
    // the box shows only 145 of the 150 columns: everything stays left of that
    p.translate(-4, 0);
    // The shift is not undone here, so it still applies to the painter on return. Coordinates
    // below are 4 larger than where they land: this centre appears at x = 71.
    const QPointF c(75, 118);
    groundShadow(p, QRectF(12, 168, 126, 22));
    const QPen outline(QColor(90, 90, 90), 1.6);

    // legs
    p.setPen(outline);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(QPointF(38, 172), 13, 8);
    p.drawEllipse(QPointF(112, 172), 13, 8);

    // the yellow-green bell on top with its hammer
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(71, 32, 8, 30));
    QRadialGradient bellShade(QPointF(62, 30), 45);
    bellShade.setColorAt(0, QColor(235, 255, 120));
    bellShade.setColorAt(0.6, QColor(170, 215, 30));
    bellShade.setColorAt(1, QColor(110, 160, 10));
    QPainterPath bell;
    bell.moveTo(33, 62);
    // With controls 40 above the base the curve rises only three quarters of that, so the bell's
    // top is at y = 32, not 22.
    bell.cubicTo(33, 22, 117, 22, 117, 62);
    bell.closeSubpath();
    p.setBrush(bellShade);
    p.setPen(QPen(QColor(90, 120, 10), 1.6));
    p.drawPath(bell);
    p.setBrush(QColor(150, 200, 20));
    p.drawEllipse(QPointF(75, 23), 7, 6);

    // the white body
    QRadialGradient body(c + QPointF(-20, -25), 80);
    body.setColorAt(0, Qt::white);
    body.setColorAt(0.7, QColor(240, 240, 240));
    body.setColorAt(1, QColor(200, 200, 205));
    p.setPen(outline);
    p.setBrush(body);
    // Painted after the legs and the bell, so the body hides the parts of them that reach behind
    // it.
    p.drawEllipse(c, 60, 60);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(170, 170, 175), 1.4));
    p.drawEllipse(c, 49, 49);

    // dial
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    for (int h = 1; h <= 12; ++h) {
        // Clock hours run clockwise from the top, polar's degrees counter-clockwise from the
        // right: hour 3 gives 0, and hour 12 gives -270, which is the top again.
        const double a = 90 - h * 30;
        const QPointF at = polar(c, 39, a);
        if (h % 3 == 0) {
            p.setPen(QColor(40, 40, 40));
            p.drawText(QRectF(at.x() - 10, at.y() - 8, 20, 16), Qt::AlignCenter, QString::number(h));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 60, 60));
            p.drawEllipse(at, 2.2, 2.2);
        }
    }
    // red hands at ten past ten
    p.setPen(QPen(QColor(220, 20, 20), 5, Qt::SolidLine, Qt::RoundCap));
    // The hour hand has moved on with the minutes: 10 * 30 + 10 * 0.5 = 305 degrees clockwise from
    // twelve. The minute hand below is at 10 * 6 = 60.
    p.drawLine(c, polar(c, 26, 90 - 305));
    p.setPen(QPen(QColor(220, 20, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, polar(c, 36, 90 - 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 10, 10));
    p.drawEllipse(c, 5, 5);

    // a key on the side, as on a wind-up toy
    p.setPen(outline);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(134, 112, 8, 10));
    QPainterPath key;
    // This is the rightmost part: 144 + 3.5, plus 0.8 for half the outline, less the shift of 4,
    // ends at 144.3, just inside the 145 visible columns.
    key.addEllipse(QPointF(144, 108), 3.5, 8);
    key.addEllipse(QPointF(144, 126), 3.5, 8);
    p.drawPath(key);
    // a gloss on the body
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QPointF(45, 80), 10, 6);
}

void mouse(QPainter &p)
{
    groundShadow(p, QRectF(50, 120, 178, 34));
    // the cable leaves the clip art's own cable stub and runs off to the top-left corner
    QPainterPath cable(QPointF(52, 33));
    cable.cubicTo(QPointF(47, 18), QPointF(32, 34), QPointF(22, 24));
    // The first control point continues the line from (32, 34) through (22, 24), so the two curves
    // join without a kink.
    cable.cubicTo(QPointF(12, 14), QPointF(10, 4), QPointF(0, 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 20), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);
    p.setPen(QPen(QColor(110, 110, 115), 1.0, Qt::SolidLine, Qt::RoundCap));
    // A thin grey line shifted up and to the left acts as a highlight and makes the cable look
    // round.
    p.drawPath(cable.translated(-0.7, -1.0));
    // the shell turns black, the buttons and the rim stay silver, the wheel dark
    art::drawClipArt(p, QStringLiteral("computer/hardware/mouse_scroll_fco._andrad_01"), QRectF(50, 28, 178, 126),
                     [](const QColor &c) {
                         // Drops the alpha byte, which rgb() sets to 0xff; with it none of the
                         // cases below would match.
                         const QRgb rgb = c.rgb() & 0xFFFFFF;
                         // Matches exact colours of the drawing, so a shade that differs by even
                         // one step falls to the default and stays as it is. The black that
                         // recoloured() passes in for the root's fill goes the same way and
                         // remains black.
                         switch (rgb) {
                         case 0xbebebe: return QColor(70, 70, 76);
                         case 0x323232: return QColor(8, 8, 10);
                         case 0x8686ff: return QColor(90, 90, 96);
                         case 0x0d0d59: return QColor(15, 15, 18);
                         case 0xb4b4b4: return QColor(208, 210, 214);
                         case 0xb8b8b8: return QColor(220, 222, 226);
                         default: return c;
                         }
                     });
}

} // namespace scenes
