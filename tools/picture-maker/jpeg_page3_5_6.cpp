// Page 3's cookware, page 5's shape board and page 6's gymnast, hares and kitten.
#include "jpeg_art.h"
#include "jpeg_scenes.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace scenes {

namespace {

// Paints five picture scenes, one per public function, straight onto the painter it is handed, in
// fixed scene units whose final size is up to the painter's transform. Each scene works from back
// to front, so the order of the calls decides what covers what. Small helpers draw the repeated
// things such as pots, bowls and limbs, with shadows, clip art and random numbers coming from the
// art namespace. The scenes leave the pen and brush changed when they return, so a caller must set
// its own before drawing on. The hares' cloth is the one thing painted on a separate image first,
// because its weave has to stay inside its outline.
constexpr double pi = std::numbers::pi;
// Used by tweedLayer alone. Memory and fill time for a layer grow with the square of this value,
// while a value below the scale of the output would make the cloth look soft.
constexpr double detail = 4; // pixels per scene unit of the offscreen layers, as in the final drawing

// The stops sit at uneven distances with two bright bands, which is what makes a flat fill read as
// a polished cylinder. The gradient is in painter coordinates, not relative to the shape, so
// callers pass the left and right edges of what they are about to fill; beyond these the end
// colours simply carry on.
QLinearGradient steel(double x0, double x1, double y = 0)
{
    // Both ends share the same y, so the bands stand upright and y has no effect on the colours.
    QLinearGradient g(x0, y, x1, y);
    g.setColorAt(0.0, QColor(110, 116, 122));
    g.setColorAt(0.12, QColor(225, 230, 234));
    g.setColorAt(0.28, QColor(160, 166, 172));
    g.setColorAt(0.5, QColor(245, 247, 249));
    g.setColorAt(0.72, QColor(175, 181, 187));
    g.setColorAt(0.9, QColor(120, 126, 132));
    g.setColorAt(1.0, QColor(90, 95, 100));
    return g;
}

// A steel pot: `body` is the side wall from rim to base.
void pot(QPainter &p, const QRectF &body, bool withLid, bool longHandle)
{
    const QPen edge(QColor(70, 75, 80), 0.7);
    // The pot is seen slightly from above: this is the full height of the rim ellipse, and the
    // base curve, lid and shadow are sized from it too. A wall 118 wide gives 18.88.
    const double rimH = body.width() * 0.16;
    art::softShadow(p, QPointF(body.center().x() + 4, body.bottom()), body.width() * 0.62, rimH * 0.8);
    p.setPen(edge);
    // side handles or one long handle
    p.setBrush(steel(body.left() - 12, body.right() + 12));
    // Handles go first so that the wall, painted afterwards, hides the long handle's end, which
    // starts 2 units inside it.
    if (longHandle) {
        QPainterPath handle;
        handle.moveTo(body.right() - 2, body.top() + 6);
        handle.lineTo(body.right() + body.width() * 0.75, body.top() - body.width() * 0.2);
        handle.lineTo(body.right() + body.width() * 0.77, body.top() - body.width() * 0.12);
        handle.lineTo(body.right() - 2, body.top() + 13);
        handle.closeSubpath();
        p.setBrush(QColor(40, 40, 45));
        p.drawPath(handle);
    } else {
        for (int side : {-1, 1}) {
            const double x = side < 0 ? body.left() : body.right();
            p.drawRoundedRect(QRectF(x - 9 + (side < 0 ? 0 : 2), body.top() + 5, 9, 6), 2, 2);
        }
    }
    QPainterPath wall;
    wall.moveTo(body.topLeft());
    wall.lineTo(body.left(), body.bottom() - rimH * 0.5);
    // The ends lie half a rimH above body.bottom() and the control point 0.6 rimH below it, so the
    // middle of the curve lands 0.05 rimH below the rectangle. With a rimH of 18.88 that is about
    // 0.9 units, and the pot still stands where the caller asked.
    wall.quadTo(body.center().x(), body.bottom() + rimH * 0.6, body.right(), body.bottom() - rimH * 0.5);
    wall.lineTo(body.topRight());
    wall.closeSubpath();
    p.setBrush(steel(body.left(), body.right()));
    p.drawPath(wall);
    // a band of reflected kitchen light
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    // The strip is shorter than the wall by rimH, so it stops before the base begins to curve. For
    // the 104 high pot it runs from 3 to about 88 below the top, while the wall's lower corners
    // are at about 94.6.
    p.drawRect(QRectF(body.left() + body.width() * 0.42, body.top() + 3, body.width() * 0.06, body.height() - rimH));
    p.setPen(edge);
    // Centred on the top of the wall and one unit wider on each side, so the front half of the
    // ellipse hides the wall's straight upper edge. The drawing therefore reaches above
    // body.top(), and a lid goes higher still.
    const QRectF rim(body.left() - 1, body.top() - rimH / 2, body.width() + 2, rimH);
    if (withLid) {
        p.setBrush(steel(rim.left(), rim.right()));
        QPainterPath lid;
        lid.moveTo(rim.left(), rim.center().y());
        // The control points are 1.8 rimH above the rim's centre line and a cubic rises to three
        // quarters of that, so the dome peaks 1.35 rimH above the line, or 0.85 rimH above
        // rim.top().
        lid.cubicTo(rim.left() + 4, rim.top() - rimH * 1.3, rim.right() - 4, rim.top() - rimH * 1.3, rim.right(), rim.center().y());
        // Qt counts angles anticlockwise from three o'clock, so a sweep of -180 runs from the
        // right end through the bottom to the left end, where the path began. This makes the lid's
        // lower edge follow the front of the rim.
        lid.arcTo(rim, 0, -180);
        p.drawPath(lid);
        p.setBrush(QColor(45, 45, 50));
        // The lid's knob has to touch the dome. With a rimH of 18.88 it spans 21.7 to 15.7 above
        // rim.top() and the dome peaks at 16.0, so the two just overlap; on smaller pots the knob
        // sinks in deeper.
        p.drawRoundedRect(QRectF(rim.center().x() - 8, rim.top() - rimH * 1.15, 16, 6), 3, 3);
    } else {
        p.setBrush(steel(rim.left(), rim.right()));
        p.drawEllipse(rim);
        p.setBrush(QColor(120, 125, 130));
        // The inset leaves a ring of the steel ellipse showing, which reads as the thickness of
        // the metal around a dark inside.
        p.drawEllipse(rim.adjusted(3, 2, -3, -2));
    }
}

// `centre` is the middle of the opening, not of the whole bowl: the body hangs below it and the
// mouth rises a tenth of the width above it.
void bowl(QPainter &p, QPointF centre, double width, const QColor &colour)
{
    const double h = width * 0.45;
    art::softShadow(p, centre + QPointF(3, h * 0.66), width * 0.55, h * 0.22);
    QPainterPath body;
    body.moveTo(centre.x() - width / 2, centre.y());
    // The control points are straight below the rim's ends, so the sides leave the rim vertically.
    // The curve goes down three quarters of 0.9 h, that is 0.675 h, which is why the shadow is
    // placed at 0.66 h. A bowl 70 wide is about 21 deep.
    body.cubicTo(centre.x() - width / 2, centre.y() + h * 0.9, centre.x() + width / 2, centre.y() + h * 0.9,
                 centre.x() + width / 2, centre.y());
    body.closeSubpath();
    QLinearGradient g(centre.x() - width / 2, 0, centre.x() + width / 2, 0);
    g.setColorAt(0, colour.darker(160));
    g.setColorAt(0.35, colour.lighter(135));
    g.setColorAt(1, colour.darker(180));
    p.setPen(QPen(colour.darker(250), 0.6));
    p.setBrush(g);
    p.drawPath(body);
    p.setBrush(colour.darker(130));
    p.drawEllipse(QRectF(centre.x() - width / 2, centre.y() - width * 0.1, width, width * 0.2));
    p.setBrush(colour.lighter(115));
    // Moved down 2 but made 3 less high, so the lip looks thicker at the back than at the front.
    // For a width of 70 the outer ellipse spans -7 to 7 and this one -5 to 6.
    p.drawEllipse(QRectF(centre.x() - width / 2 + 4, centre.y() - width * 0.1 + 2, width - 8, width * 0.2 - 3));
}

// Drawn along the x axis with the spoon's bowl at the origin, then turned about that point. The
// angle is in degrees and clockwise on screen, so a negative one lifts the end of the handle.
void spoon(QPainter &p, QPointF bowlAt, double angle, double length)
{
    p.save();
    p.translate(bowlAt);
    p.rotate(angle);
    art::softShadow(p, QPointF(length * 0.45, 3), length * 0.55, 3.5, 60);
    p.setPen(QPen(QColor(80, 85, 90), 0.5));
    p.setBrush(steel(-4, 4, 0));
    QPainterPath handle;
    handle.moveTo(8, -1.2);
    handle.lineTo(length, -2.6);
    handle.quadTo(length + 3, 0, length, 2.6);
    handle.lineTo(8, 1.2);
    handle.closeSubpath();
    // Runs across the handle's thickness in the turned coordinates, so the bright line stays along
    // the handle at whatever angle the spoon lies.
    QLinearGradient hg(0, -3, 0, 3);
    hg.setColorAt(0, QColor(120, 125, 130));
    hg.setColorAt(0.4, QColor(245, 247, 250));
    hg.setColorAt(1, QColor(110, 115, 120));
    p.setBrush(hg);
    p.drawPath(handle);
    QRadialGradient bg(QPointF(-2, -2), 10);
    bg.setColorAt(0, QColor(250, 252, 255));
    bg.setColorAt(1, QColor(120, 126, 132));
    p.setBrush(bg);
    // Painted after the handle to cover its square inner end, which starts at x = 8, inside this
    // ellipse's radius of 10.
    p.drawEllipse(QPointF(0, 0), 10, 6.5);
    p.restore();
}

void colanderWithSpaghetti(QPainter &p, const QRectF &r)
{
    art::softShadow(p, QPointF(r.center().x() + 4, r.top() + r.height() * 0.78), r.width() * 0.5, 7);
    p.setPen(QPen(QColor(70, 75, 80), 0.7));
    // The handles overlap the body by one unit and are drawn before it, so no gap can show at the
    // joint.
    p.setBrush(steel(r.left() - 10, r.right() + 10));
    for (int side : {-1, 1}) {
        const double x = side < 0 ? r.left() - 9 : r.right() - 1;
        p.drawRoundedRect(QRectF(x, r.top() + 3, 10, 5), 2, 2);
    }
    QPainterPath body;
    body.moveTo(r.left(), r.top() + 6);
    // The curve's lowest point is a quarter of the way from its control height back to its ends.
    // For a rectangle 62 high that is 45 below r.top(), well above r.bottom(), and the shadow is
    // placed to suit.
    body.cubicTo(r.left() + 4, r.bottom() - 4, r.right() - 4, r.bottom() - 4, r.right(), r.top() + 6);
    body.closeSubpath();
    p.setBrush(steel(r.left(), r.right()));
    p.drawPath(body);
    // rows of holes
    p.save();
    // The holes are laid out on a plain rectangular grid, and the clip cuts that grid to the
    // curved body.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 65));
    for (int row = 0; row < 5; ++row) {
        const double y = r.top() + 14 + row * 7;
        // Odd rows are shifted by 3.5, half the spacing of 7, so the holes are staggered.
        for (double x = r.left() + 6 + (row % 2) * 3.5; x < r.right(); x += 7)
            p.drawEllipse(QPointF(x, y), 1.3, 1.1);
    }
    p.restore();
    // spaghetti heaped over the rim
    art::Random random(3);
    // The rectangle is placed so that the mound's flat base, at heap.bottom() - 4, falls on
    // r.top() + 6, exactly the upper edge of the body. Moving one without the other would open a
    // gap or bury the pasta.
    const QRectF heap(r.left() + 2, r.top() - 14, r.width() - 4, 24);
    QPainterPath mound;
    mound.moveTo(heap.left(), heap.bottom() - 4);
    mound.cubicTo(heap.left() + 8, heap.top(), heap.right() - 8, heap.top(), heap.right(), heap.bottom() - 4);
    mound.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 200, 110));
    p.drawPath(mound);
    p.save();
    // Strands are free to start and end outside the mound; the clip trims them so the heap keeps a
    // clean outline.
    p.setClipPath(mound);
    for (int i = 0; i < 160; ++i) {
        const QPointF a(random.range(heap.left(), heap.right()), random.range(heap.top(), heap.bottom()));
        const QPointF b = a + QPointF(random.range(-22, 22), random.range(-8, 8));
        QPainterPath strand(a);
        strand.quadTo((a + b) / 2 + QPointF(random.range(-8, 8), random.range(-6, 6)), b);
        p.setPen(QPen(random.next() < 0.5 ? QColor(250, 225, 140) : QColor(200, 160, 70), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(strand);
    }
    p.restore();
    // a few strands hang over the side
    for (int i = 0; i < 7; ++i) {
        // Dividing by 6 spreads the seven strands from 6 units inside the left edge to 6 inside
        // the right. With a heap 100 wide from x = 16 they start at 22, 36.7 and so on up to 110.
        const double x = heap.left() + 6 + i * (heap.width() - 12) / 6;
        QPainterPath strand(QPointF(x, heap.bottom() - 6));
        strand.cubicTo(x + 3, heap.bottom() + 4, x - 4, heap.bottom() + 8, x + random.range(-3, 3), heap.bottom() + random.range(10, 20));
        p.setPen(QPen(QColor(235, 200, 110), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(strand);
    }
    p.setPen(QPen(QColor(70, 75, 80), 0.7));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree. From 180 through another 180 gives the lower half
    // of the ellipse, the front of the rim, which is redrawn here because the hanging strands have
    // just been painted across it.
    p.drawArc(QRectF(r.left(), r.top() + 2, r.width(), 8), 180 * 16, 180 * 16);
}

} // namespace

// Fills an area 250 wide and 324 high, with the wall meeting the worktop at y = 150.
void cookware(QPainter &p)
{
    // tiled kitchen wall over a light worktop
    p.fillRect(QRectF(0, 0, 250, 150), QColor(236, 232, 222));
    p.setPen(QPen(QColor(210, 204, 192), 1));
    for (double x = 0; x <= 250; x += 31)
        p.drawLine(QPointF(x, 0), QPointF(x, 150));
    for (double y = 0; y <= 150; y += 31)
        p.drawLine(QPointF(0, y), QPointF(250, y));
    QLinearGradient top(0, 150, 0, 324);
    top.setColorAt(0, QColor(214, 196, 165));
    top.setColorAt(1, QColor(240, 226, 200));
    p.fillRect(QRectF(0, 150, 250, 174), top);
    p.setPen(QPen(QColor(180, 160, 130), 1));
    p.drawLine(QPointF(0, 150), QPointF(250, 150));

    // Pots, pasta and bowls are painted roughly from the back of the worktop to the front, since a
    // pot standing lower in the picture is nearer and must cover its neighbours.
    pot(p, QRectF(22, 66, 118, 104), true, false);
    pot(p, QRectF(146, 118, 78, 60), true, true);
    pot(p, QRectF(120, 190, 70, 40), false, true);
    colanderWithSpaghetti(p, QRectF(14, 196, 104, 62));
    // The large bowl has to come before the small one: the second is 14 units higher and 8 to the
    // left, so it looks stacked inside the first.
    bowl(p, QPointF(196, 250), 70, QColor(40, 100, 210));
    bowl(p, QPointF(188, 236), 56, QColor(60, 130, 230));

    art::drawClipArt(p, QStringLiteral("food/pomodori_architetto_fran_01"), QRectF(4, 262, 78, 56));
    p.save();
    p.translate(120, 296);
    p.rotate(62);
    art::drawClipArt(p, QStringLiteral("food/vegetables/what_s_up_doc_01"), QRectF(-50, -40, 100, 80));
    // Rotations add up, so the second drawing lies at 62 - 14 = 48 degrees about the same point.
    // The restore below is needed before the spoons, whose positions are in scene units.
    p.rotate(-14);
    art::drawClipArt(p, QStringLiteral("food/vegetables/what_s_up_doc_01"), QRectF(-40, -50, 100, 80));
    p.restore();
    spoon(p, QPointF(160, 300), -8, 78);
    spoon(p, QPointF(150, 312), 4, 82);
}

// Works in two passes: first the board with its recesses and the pieces still in place, then the
// pieces that have been taken out. Those lie to the right of the board, whose edge is at x = 290,
// so the scene must be wider than the board.
void shapeBoard(QPainter &p)
{
    const QRectF board(8, 22, 282, 226);
    art::softShadow(p, QPointF(board.center().x() + 6, board.bottom() + 2), board.width() * 0.55, 14, 70);
    p.fillRect(board.translated(4, 5), QColor(0, 0, 0, 40));
    // the board's face is the wood clip art laid sideways
    p.save();
    // After a quarter turn clockwise about the top right corner, local x runs down the board and
    // local y runs to the left. That is why the target rectangle below takes the board's height as
    // its width: local (226, 282) lands on the lower left corner.
    p.translate(board.topRight());
    p.rotate(90);
    // grain softened towards the pale colour of birch plywood
    art::drawClipArtPart(p, QStringLiteral("unsorted/texturelegno"), QRectF(0, 0, 313.226, 420.798),
                         QRectF(0, 0, board.height(), board.width()), [](const QColor &c) {
                             const QColor pale(245, 215, 165);
                             // One part of the source colour to two parts of the pale one, channel
                             // by channel, so the grain keeps a third of its contrast. A red of
                             // 120 becomes (120 + 490) / 3 = 203.
                             return QColor((c.red() + 2 * pale.red()) / 3, (c.green() + 2 * pale.green()) / 3,
                                           (c.blue() + 2 * pale.blue()) / 3);
                         });
    p.restore();
    p.setPen(QPen(QColor(150, 100, 50), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(board);

    // The shape is drawn around the origin, because it is moved and turned about that point.
    // `liftedTo`, in scene units, and `liftedTurn`, in degrees, are read just for pieces with
    // `lifted` set.
    struct Piece { QPainterPath shape; QColor colour; bool lifted; QPointF liftedTo; double liftedTurn; };
    // Adding a polygon does not join its last point to its first, so the subpath is closed to give
    // the outline its final side.
    auto polygon = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
        return path;
    };
    // Places n corners on a circle of radius r, the first at `turn`, in radians unlike the turn of
    // a piece. The octagon's pi / 8 puts its corners at 22.5, 67.5 degrees and so on, so it has
    // level sides at the top and bottom.
    auto regular = [](int n, double r, double turn) {
        QPolygonF poly;
        for (int i = 0; i < n; ++i) {
            const double a = turn + 2 * pi * i / n;
            poly << QPointF(r * std::cos(a), r * std::sin(a));
        }
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        return path;
    };
    QPainterPath circle, oval, square, rectangle;
    circle.addEllipse(QPointF(0, 0), 28, 28);
    oval.addEllipse(QPointF(0, 0), 31, 20);
    square.addRect(QRectF(-25, -25, 50, 50));
    rectangle.addRect(QRectF(-30, -18, 60, 36));
    const Piece pieces[] = {
        {polygon({{0, -32}, {24, 0}, {0, 32}, {-24, 0}}), QColor(240, 140, 20), false, {}, 0},          // rhombus
        {square, QColor(40, 110, 220), true, {334, 58}, 14},                                          // square
        {circle, QColor(225, 35, 40), false, {}, 0},                                                   // circle
        {regular(8, 29, pi / 8), QColor(50, 170, 70), false, {}, 0},                                   // octagon
        {polygon({{0, -28}, {31, 25}, {-31, 25}}), QColor(250, 210, 20), true, {330, 140}, -12},         // triangle
        {polygon({{-17, -20}, {17, -20}, {32, 20}, {-32, 20}}), QColor(150, 60, 190), false, {}, 0},    // trapezoid
        {rectangle, QColor(20, 180, 200), false, {}, 0},                                               // rectangle
        {oval, QColor(240, 90, 160), true, {328, 218}, 8},                                            // oval
    };
    // Matched to the pieces by index, so the two lists must keep the same order and length, and
    // the loop below counts to 8 as well.
    const QPointF recesses[] = {{48, 80}, {115, 80}, {182, 80}, {249, 80}, {48, 190}, {115, 190}, {182, 190}, {249, 190}};

    // Takes a scene position and is called once the piece's own transform has been undone, so the
    // shadow and highlight keep the same direction even on a turned piece.
    auto knob = [&p](QPointF at) {
        art::softShadow(p, at + QPointF(2, 3), 8, 6, 90);
        QRadialGradient g(at + QPointF(-2, -2), 7);
        g.setColorAt(0, QColor(250, 225, 180));
        g.setColorAt(1, QColor(175, 120, 60));
        p.setPen(QPen(QColor(120, 80, 40), 0.6));
        p.setBrush(g);
        p.drawEllipse(at, 6, 6);
    };
    auto piece = [&](const Piece &piece, QPointF at, double turn, bool raised) {
        p.save();
        p.translate(at);
        p.rotate(turn);
        if (raised) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            // A raised piece throws its shadow further than the depth of its wooden edge, 5 and 6
            // units against 1.5 and 2.5, which is what makes it look loose.
            p.drawPath(piece.shape.translated(5, 6));
        }
        // a wooden edge shows under the painted top
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 160, 100));
        // The same shape, slightly offset, is painted first; the coloured top then covers all but
        // a sliver along one side.
        p.drawPath(piece.shape.translated(1.5, 2.5));
        QLinearGradient g(-30, -30, 30, 30);
        g.setColorAt(0, piece.colour.lighter(125));
        g.setColorAt(1, piece.colour.darker(115));
        p.setPen(QPen(piece.colour.darker(160), 0.8));
        p.setBrush(g);
        p.drawPath(piece.shape);
        p.restore();
        knob(at);
    };
    // Runs through the lifted pieces too, as they leave an empty recess behind.
    for (int i = 0; i < 8; ++i) {
        const Piece &one = pieces[i];
        // the recess cut into the board
        p.save();
        p.translate(recesses[i]);
        p.setPen(QPen(QColor(120, 75, 35), 1));
        p.setBrush(QColor(170, 115, 60));
        p.drawPath(one.shape);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(100, 60, 25, 120));
        p.drawPath(one.shape.intersected(one.shape.translated(3, 3)).subtracted(one.shape.translated(3, 3)));
        p.restore();
        if (!one.lifted)
            piece(one, recesses[i], 0, false);
    }
    // A separate pass, so that loose pieces are painted after the whole board and cannot be
    // covered by a recess.
    for (const Piece &one : pieces) {
        if (one.lifted)
            piece(one, one.liftedTo, one.liftedTurn, true);
    }
}

// Fills an area 334 by 500. The figure is then put together from far to near: far arm, raised leg,
// standing leg, body, head and finally the near arm.
void gymnast(QPainter &p)
{
    // sports hall: pale wall, wooden floor, a mat in perspective
    QLinearGradient wall(0, 0, 0, 360);
    wall.setColorAt(0, QColor(200, 205, 225));
    wall.setColorAt(1, QColor(235, 236, 242));
    p.fillRect(QRectF(0, 0, 334, 360), wall);
    p.fillRect(QRectF(0, 330, 334, 30), QColor(150, 150, 170));
    QLinearGradient floorBoards(0, 360, 0, 500);
    floorBoards.setColorAt(0, QColor(215, 178, 125));
    floorBoards.setColorAt(1, QColor(185, 140, 90));
    // Starts 5 units above the lower end of the strip painted before it, so no seam of background
    // can appear between them.
    p.fillRect(QRectF(0, 355, 334, 145), floorBoards);
    p.setPen(QPen(QColor(165, 120, 75), 1));
    // Each line shifts 150 units to the right on its way up, so the loop has to begin well left of
    // the picture to cover the floor's upper left corner: the first line meets y = 355 at x = -50.
    for (double x = -200; x < 334; x += 26)
        p.drawLine(QPointF(x + 150, 355), QPointF(x, 500)); // floor boards in perspective
    // the gymnastics mat she stands on, with its thickness showing at the front
    const QPolygonF matTop({QPointF(20, 410), QPointF(250, 404), QPointF(300, 470), QPointF(-10, 478)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 50, 120));
    // The same outline 9 units lower, painted before the top, leaves a dark band along the front
    // edge.
    p.drawPolygon(matTop.translated(0, 9));
    p.setPen(QPen(QColor(250, 250, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(45, 100, 200));
    p.drawPolygon(matTop);
    art::softShadow(p, QPointF(130, 446), 70, 12, 110);

    // Pose: she stands on her left leg and lifts the right one high in front, her back arched so
    // far that her shoulders, head and arms, in green sleeves, reach back and down towards the
    // mat. Every part keeps clear of the others.
    const QColor skin(242, 200, 170), skinShade(222, 172, 140), skinEdge(170, 110, 85);
    const QColor pink(240, 70, 150), pinkEdge(160, 20, 90), green(40, 170, 80), greenEdge(20, 100, 45);
    // A limb through `points`, `widths` wide at each, rounded at both ends, outlined: one ring,
    // so no seams show at the joints.
    auto limb = [&](const QList<QPointF> &points, const QList<double> &widths, const QColor &fill, const QColor &edge) {
        const qsizetype n = points.size();
        auto unit = [](QPointF v) { return v / std::hypot(v.x(), v.y()); };
        QList<QPointF> normals;
        for (qsizetype i = 0; i < n; ++i) {
            // At the first point there is no segment before it and at the last none after it. The
            // clamped indexes use the nearest segment for both directions there, so the ends are
            // cut square to the limb.
            const QPointF in = unit(points[std::max<qsizetype>(i, 1)] - points[std::max<qsizetype>(i, 1) - 1]);
            const QPointF out = unit(points[std::min(i + 1, n - 1)] - points[std::min(i + 1, n - 1) - 1]);
            const QPointF mean = unit(in + out);
            const double cosHalf = QPointF::dotProduct(mean, out);
            // At a bend the offset must be longer than half the width, or the limb would get
            // thinner there. Dividing by the cosine of half the bend does this: a right angle
            // gives a factor of 1.41. The limit of 0.5 stops the factor at 2, so a sharp bend
            // cannot throw out a long spike.
            normals << QPointF(-mean.y(), mean.x()) / std::max(0.5, cosHalf);
        }
        QPolygonF ring;
        for (qsizetype i = 0; i < n; ++i)
            ring << points[i] + normals[i] * widths[i] / 2;
        // Adds a half circle in steps of 15 degrees, beginning at the direction `from`. The steps
        // run from 1 to 11 because the two sides already supply the points at 0 and 12. With y
        // pointing down, the falling angle makes the arc bulge away from the limb at both ends.
        auto cap = [&](QPointF centre, QPointF from, double radius) {
            const double start = std::atan2(from.y(), from.x());
            for (int k = 1; k < 12; ++k)
                ring << centre + QPointF(std::cos(start - pi * k / 12), std::sin(start - pi * k / 12)) * radius;
        };
        cap(points[n - 1], unit(normals[n - 1]), widths[n - 1] / 2);
        for (qsizetype i = n - 1; i >= 0; --i)
            ring << points[i] - normals[i] * widths[i] / 2;
        cap(points[0], -unit(normals[0]), widths[0] / 2);
        p.setPen(QPen(edge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPolygon(ring);
    };
    auto slipper = [&](QPointF heel, QPointF toe, double width) {
        limb({heel, toe}, {width, width * 0.7}, QColor(250, 190, 205), QColor(190, 110, 130));
    };
    // Shared by both legs and the spine, so moving it keeps the figure joined; the far ends of the
    // limbs stay where they are.
    const QPointF hip(150, 292);
    // drawn larger than the hall, about the standing foot
    p.save();
    // Scales by 1.2 while keeping (150, 436), near the standing foot, fixed, so she grows upwards
    // and does not leave the mat. The hip at y = 292 ends up at 436 - 1.2 * 144 = 263.2. Outline
    // widths grow as well.
    p.translate(150, 436);
    p.scale(1.2, 1.2);
    p.translate(-150, -436);

    // far arm, reaching back and down towards the mat
    limb({QPointF(100, 228), QPointF(68, 268), QPointF(50, 308)}, {13, 10, 9}, green.darker(125), greenEdge);
    // The hand begins where the sleeve ends and is a little narrower, so the sleeve shows as a
    // cuff. The near arm is built the same way.
    limb({QPointF(50, 308), QPointF(42, 324)}, {8, 7}, skinShade, skinEdge);
    // the lifted leg, straight, its toes pointed
    limb({hip + QPointF(8, -6), QPointF(186, 232), QPointF(204, 180)}, {30, 20, 13}, skinShade, skinEdge);
    slipper(QPointF(204, 180), QPointF(210, 158), 12);
    // the standing leg
    limb({hip, QPointF(148, 364), QPointF(147, 428)}, {32, 20, 13}, skin, skinEdge);
    slipper(QPointF(142, 432), QPointF(164, 436), 12);

    // the arched body in the leotard, hips to shoulders
    QPainterPath spine(hip);
    spine.cubicTo(QPointF(150, 258), QPointF(132, 226), QPointF(96, 226));
    QPainterPathStroker bodyWidth;
    bodyWidth.setWidth(34);
    bodyWidth.setCapStyle(Qt::RoundCap);
    // The stroke's outline, the added hip ellipse and any overlaps within them would leave holes
    // under the default odd-even rule. Winding fill counts them as inside, and simplified() then
    // merges everything into one outline, so no inner edges get drawn.
    QPainterPath torso = bodyWidth.createStroke(spine);
    torso.setFillRule(Qt::WindingFill);
    torso.addEllipse(hip + QPointF(2, 2), 20, 16);
    torso = torso.simplified();
    p.setPen(QPen(pinkEdge, 1.2));
    p.setBrush(pink);
    p.drawPath(torso);
    p.save();
    p.setClipPath(torso);
    // a green sweep down the front, and sparkles
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(green, 12));
    // The spine itself, shifted and drawn with a thick pen; the clip cuts off what falls outside
    // the body.
    p.drawPath(spine.translated(6, -10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    // Runs from 1/8 to 7/8 and leaves out both ends of the spine, which lie under the hips and the
    // shoulders.
    for (int i = 1; i < 8; ++i)
        p.drawEllipse(spine.pointAtPercent(i / 8.0) + QPointF(-2, 4), 1.4, 1.4);
    p.restore();
    p.setPen(QPen(pinkEdge, 1.2));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn a second time because the green sweep has painted over the inner half
    // of the first one.
    p.drawPath(torso);

    // neck, and the head tipped back, face up towards the lifted foot
    const QPointF head(66, 238);
    // Drawn before the head, which then hides the neck's rounded upper end.
    limb({QPointF(96, 228), head + QPointF(8, -4)}, {11, 10}, skin, skinEdge);
    p.setPen(QPen(skinEdge, 1.2));
    p.setBrush(skin);
    p.drawEllipse(head, 16, 17);
    // hair on the back of the head, towards the mat, and a bun
    QPainterPath hair;
    hair.addEllipse(head + QPointF(-3, 5), 16, 15);
    QPainterPath face;
    face.addEllipse(head + QPointF(5, -7), 15, 14);
    p.setPen(QPen(QColor(60, 30, 15), 1));
    p.setBrush(QColor(95, 52, 25));
    // Taking away a face ellipse placed up and to the right leaves a crescent of hair on the lower
    // left, the side the head is tipped towards.
    p.drawPath(hair.subtracted(face));
    p.drawEllipse(head + QPointF(-12, 16), 9, 9);
    p.setBrush(QColor(255, 80, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(head + QPointF(-6, 10), 3, 3); // hair band
    // closed eye, brow and a smile, in profile
    p.setPen(QPen(QColor(60, 30, 20), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Spans 200 to 340 degrees, the lower part of the ellipse, so the eye reads as a closed lid.
    p.drawArc(QRectF(head.x() + 1, head.y() - 10, 8, 6), 200 * 16, 140 * 16);
    p.setPen(QPen(QColor(200, 70, 80), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(head.x() + 6, head.y() + 1, 7, 6), 180 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 150, 120));
    p.drawEllipse(head + QPointF(2, 3), 4, 3);

    // near arm, raised up and back over the head
    limb({QPointF(100, 220), QPointF(88, 176), QPointF(70, 138)}, {14, 11, 9}, green, greenEdge);
    limb({QPointF(70, 138), QPointF(62, 122)}, {8, 7}, skin, skinEdge);
    p.restore();
}

namespace {

// Cloth parts drawn by `paint` on a layer of their own, woven with tweed flecks that keep to
// their shape, then laid on the scene.
void tweedLayer(QPainter &p, const QRectF &area, const QColor &base, art::Random &random,
                const std::function<void(QPainter &)> &paint)
{
    // Sized at `detail` pixels per scene unit. For a hare of size 88 the area is 88 by 135.52
    // units, giving an image of 352 by 542 pixels.
    QImage layer((area.size() * detail).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter t(&layer);
    t.setRenderHints(QPainter::Antialiasing);
    t.scale(detail, detail);
    // Scaling before translating lets the shift be given in scene units. From here on `paint` can
    // use the same coordinates as on the scene itself; it must leave the transform as it found it,
    // because the flecks rely on it too.
    t.translate(-area.topLeft());
    paint(t);
    // From now on new paint shows just where the layer already has some, so flecks falling outside
    // the cloth vanish. Done directly on the scene they would colour the backdrop as well.
    t.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // One fleck for every four square units of the area, whatever the shapes cover, so body and
    // arms get the same density of weave. An area of 88 by 135.52 gets 2981.
    const int flecks = int(area.width() * area.height() / 4);
    for (int i = 0; i < flecks; ++i) {
        const QPointF a(area.left() + random.range(0, area.width()), area.top() + random.range(0, area.height()));
        // Splits the area into squares of 3 units and alternates the slant like a chessboard. A
        // fleck at (10, 4) is in column 3 and row 1, an even sum, and slants down to the right.
        // The conversion to int cuts towards zero, so squares on either side of zero would run
        // together; the areas used here lie above it.
        const bool up = (int(a.x() / 3) + int(a.y() / 3)) % 2 == 0; // herringbone
        const QColor fleck = random.next() < 0.5 ? base.darker(145) : base.lighter(135);
        t.setPen(QPen(QColor(fleck.red(), fleck.green(), fleck.blue(), 110), 0.7));
        t.drawLine(a, a + (up ? QPointF(1.6, 1.6) : QPointF(1.6, -1.6)));
    }
    // The painter has to be finished before its image is used as a source.
    t.end();
    p.drawImage(area, layer);
}

// A stuffed toy hare sitting up and facing us, both front paws round a carrot held across
// its tummy; `at` is the middle of its seat, `size` its height without the ears, about 100.
void toyHare(QPainter &p, QPointF at, double size, const QColor &tweed, bool earsLean, art::Random &random)
{
    // Measurements below are for a hare 100 high, with y negative upwards from the seat; `pt` and
    // `oval` scale them by k. Pen widths are not scaled.
    const double k = size / 100;
    auto pt = [&](double x, double y) { return at + QPointF(x, y) * k; };
    // Whatever is painted on a tweed layer must fit in here or it is cut off. An upright ear would
    // reach 122 + 27 = 149 above the seat, and the feet go 3 below it, so there is little room to
    // spare on either end.
    const QRectF area(at.x() - 50 * k, at.y() - 150 * k, 100 * k, 154 * k);
    const QPen seam(tweed.darker(230), 0.8);
    // Takes the painter as an argument because it draws on the layer, not on the scene. The angle
    // turns the ellipse about its own centre.
    auto oval = [&](QPainter &q, double x, double y, double rx, double ry, double angle = 0) {
        q.save();
        q.translate(pt(x, y));
        q.rotate(angle);
        q.drawEllipse(QPointF(0, 0), rx * k, ry * k);
        q.restore();
    };

    art::softShadow(p, at + QPointF(0, 1 * k), 44 * k, 7 * k, 90);
    tweedLayer(p, area, tweed, random, [&](QPainter &q) {
        q.setPen(seam);
        // ears, their insides paler
        for (int side : {-1, 1}) {
            // Positive angles are clockwise, so multiplying by the side splays the ears outwards.
            // With `earsLean` the ear on the right drops to 32 degrees while the other stays at
            // -12.
            const double lean = side * (earsLean && side > 0 ? 32 : 12);
            q.setBrush(tweed);
            oval(q, side * 13, -122, 9, 27, lean);
            q.setBrush(tweed.lighter(135));
            oval(q, side * 13, -120, 4.5, 20, lean);
        }
        q.setBrush(tweed);
        oval(q, 0, -36, 33, 38);          // body
        for (int side : {-1, 1})
            oval(q, side * 20, -6, 15, 9); // feet
        q.setBrush(tweed.lighter(120));
        oval(q, 0, -30, 20, 24);          // tummy
        q.setBrush(tweed);
        oval(q, 0, -84, 28, 24);          // head
        q.setBrush(tweed.lighter(130));
        oval(q, 0, -76, 14, 10);          // muzzle
        for (int side : {-1, 1})
            oval(q, side * 20, -4, 7, 5);  // foot pads
    });

    // the carrot, slanting across the tummy, its leaves out at the top
    const QPointF tip = pt(-22, -6), top = pt(17, -57);
    // `dir` points along the carrot from its tip to its leafy end and `across` at right angles to
    // it. The rest of the carrot is measured along these two, so it can be tilted by changing the
    // two end points alone.
    const QPointF dir = (top - tip) / std::hypot((top - tip).x(), (top - tip).y());
    const QPointF across(-dir.y(), dir.x());
    p.setPen(QPen(QColor(30, 110, 30), 0.6));
    p.setBrush(QColor(60, 170, 50));
    // Three triangles share one base and fan out by 7 units at their tips. They come before the
    // carrot so that its rounded end covers the base.
    for (int i = -1; i <= 1; ++i) {
        const QPointF leafTip = top + (dir * 16 + across * i * 7) * k;
        p.drawPolygon(QPolygonF({top + across * 2.5 * k, leafTip, top - across * 2.5 * k}));
    }
    p.setPen(QPen(QColor(170, 70, 10), 0.7));
    p.setBrush(QColor(250, 125, 25));
    QPainterPath carrot(tip);
    carrot.quadTo(top + across * 11 * k - dir * 14 * k, top + across * 8.5 * k);
    carrot.quadTo(top + dir * 2.5 * k, top - across * 8.5 * k);
    carrot.quadTo(top - across * 11 * k - dir * 14 * k, tip);
    p.drawPath(carrot);
    p.setPen(QPen(QColor(190, 85, 20), 0.8));
    for (double t : {0.3, 0.5, 0.7}) {
        const QPointF m = tip + (top - tip) * t;
        // Grows with the distance from the tip because the carrot widens that way: 2.1 k at 0.3
        // and 4.9 k at 0.7. Each mark stays on one side of the middle line.
        const double half = 7 * k * t;
        p.drawLine(m + across * half * 0.9, m + across * half * 0.1);
    }

    // arms from the shoulders to the paws wrapped round the carrot, over it
    tweedLayer(p, area, tweed, random, [&](QPainter &q) {
        q.setPen(seam);
        q.setBrush(tweed.darker(108));
        QPainterPath leftArm(pt(-26, -62));
        leftArm.quadTo(pt(-34, -40), pt(-10, -30));
        QPainterPath rightArm(pt(26, -62));
        rightArm.quadTo(pt(30, -44), pt(8, -44));
        QPainterPathStroker arm;
        arm.setWidth(11 * k);
        arm.setCapStyle(Qt::RoundCap);
        for (const QPainterPath &a : {leftArm, rightArm})
            q.drawPath(arm.createStroke(a).simplified());
        q.setBrush(tweed.lighter(112));
        oval(q, -8, -30, 8, 6.5, -40); // paws
        oval(q, 7, -44, 8, 6.5, -40);
    });
    // the paws' stitched fingers, gripping
    p.setPen(QPen(tweed.darker(250), 0.8, Qt::SolidLine, Qt::RoundCap));
    // Repeats the centres of the two paws above, so both places must change together. The stitches
    // go straight on the scene, after the weave, so no flecks cross them.
    for (const QPointF &paw : {pt(-8, -30), pt(7, -44)})
        for (int i = -1; i <= 1; ++i)
            p.drawLine(paw + QPointF(i * 3.2 * k - 1.2 * k, -3.5 * k), paw + QPointF(i * 3.2 * k + 1.2 * k, 2.5 * k));

    // button eyes, nose and stitched mouth
    for (int side : {-1, 1}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 15, 12));
        p.drawEllipse(pt(side * 11, -90), 3.6 * k, 3.6 * k);
        p.setBrush(QColor(255, 255, 255, 200));
        // Shifted up and to the left for both eyes alike, not mirrored, so the light seems to come
        // from one side.
        p.drawEllipse(pt(side * 11 - 1, -91.3), 1.1 * k, 1.1 * k);
    }
    p.setBrush(QColor(200, 90, 110));
    p.setPen(QPen(QColor(120, 40, 60), 0.5));
    p.drawPolygon(QPolygonF({pt(-4.5, -80), pt(4.5, -80), pt(0, -75)}));
    p.setPen(QPen(QColor(70, 40, 30), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(pt(0, -75), pt(0, -72));
    // The two arcs sit in rectangles that meet at x = 0: this one ends there at 360 degrees and
    // the next starts there at 180, joining on the stitch below the nose.
    p.drawArc(QRectF(pt(-6, -75.5), pt(0, -70.5)), 200 * 16, 160 * 16);
    p.drawArc(QRectF(pt(0, -75.5), pt(6, -70.5)), 180 * 16, 160 * 16);
    p.setPen(QPen(QColor(90, 70, 60, 160), 0.5));
    // The spacing grows from 1.5 units at the muzzle to 3.5 at the outer ends, so the whiskers fan
    // out.
    for (int side : {-1, 1})
        for (int i = -1; i <= 1; ++i)
            p.drawLine(pt(side * 7, -77 + i * 1.5), pt(side * 20, -79 + i * 3.5));
}

} // namespace

void hares(QPainter &p)
{
    // a studio backdrop, and the floor the hares sit on
    QLinearGradient back(0, 0, 0, 70);
    back.setColorAt(0, QColor(250, 242, 230));
    back.setColorAt(1, QColor(238, 226, 208));
    p.fillRect(QRectF(0, 0, 220, 70), back);
    QLinearGradient floor(0, 70, 0, 173);
    floor.setColorAt(0, QColor(222, 204, 178));
    floor.setColorAt(1, QColor(200, 176, 145));
    p.fillRect(QRectF(0, 70, 220, 103), floor);

    // One generator is passed by reference through all three hares, so the order of the calls also
    // affects how the flecks fall.
    art::Random random(20);
    // the one at the back first, then the two in front
    toyHare(p, QPointF(110, 116), 76, QColor(120, 126, 140), false, random);
    toyHare(p, QPointF(46, 166), 88, QColor(150, 128, 100), true, random);
    toyHare(p, QPointF(170, 166), 88, QColor(185, 160, 122), false, random);
}

void kitten(QPainter &p)
{
    // a summer lawn, out of focus towards the back
    QLinearGradient field(0, 0, 0, 150);
    field.setColorAt(0, QColor(150, 200, 110));
    field.setColorAt(0.35, QColor(90, 160, 60));
    field.setColorAt(1, QColor(50, 120, 35));
    p.fillRect(QRectF(0, 0, 200, 150), field);
    art::Random random(21);
    for (int i = 0; i < 900; ++i) {
        // The range goes past the picture's edges, so blades rooted just outside still lean in and
        // the borders do not look bare.
        const double x = random.range(-5, 205), y = random.range(20, 155);
        // Blades get longer, and below also thicker, towards the viewer: about 3.8 to 4.6 units at
        // y = 20 but 9 to 15 at y = 150.
        const double h = 3 + (y / 150) * 12 * random.range(0.5, 1);
        const int g = 110 + int(random.range(0, 100));
        p.setPen(QPen(QColor(40 + g / 4, g, 30), 0.6 + y / 150));
        p.drawLine(QPointF(x, y), QPointF(x + random.range(-3, 3), y - h));
    }
    art::softShadow(p, QPointF(104, 128), 70, 7, 90);
    // a kitten in mid-stride to the right: legs reaching out front and back, tail up
    auto stroked = [](const QPainterPath &line, double width) {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(line);
    };
    // The knee is a control point that the curve is pulled towards without reaching it, which
    // gives a soft bend. The near hind leg, with its knee at (66, 118), passes through (63, 113.5)
    // halfway.
    auto leg = [&](QPointF from, QPointF knee, QPointF paw, double width) {
        QPainterPath line(from);
        line.quadTo(knee, paw);
        return stroked(line, width);
    };
    QPainterPath body;
    // The ellipses and the tail overlap, and the odd-even rule would punch holes where they do.
    // With winding fill, simplified() below can melt them into one silhouette with a single
    // outline.
    body.setFillRule(Qt::WindingFill);
    body.addEllipse(QPointF(100, 84), 38, 20);
    body.addEllipse(QPointF(124, 80), 21, 20); // chest
    body.addEllipse(QPointF(74, 86), 19, 18);  // haunch
    QPainterPath tail(QPointF(56, 80));
    tail.cubicTo(QPointF(34, 78), QPointF(30, 52), QPointF(40, 36));
    body.addPath(stroked(tail, 9));
    body = body.simplified();
    // The leg pairs are kept apart from the body so that one pair can be painted behind it and the
    // other in front.
    const QPainterPath farLegs = leg(QPointF(124, 92), QPointF(150, 100), QPointF(168, 104), 10).united(
        leg(QPointF(72, 94), QPointF(50, 108), QPointF(30, 104), 11));
    const QPainterPath nearLegs = leg(QPointF(130, 94), QPointF(146, 112), QPointF(160, 122), 11).united(
        leg(QPointF(76, 96), QPointF(66, 118), QPointF(44, 122), 12));
    QPainterPath head;
    head.addEllipse(QPointF(152, 62), 23, 21);
    QPainterPath ears;
    ears.addPolygon(QPolygonF({QPointF(137, 52), QPointF(138, 30), QPointF(153, 45)}));
    ears.addPolygon(QPolygonF({QPointF(156, 44), QPointF(168, 27), QPointF(171, 52)}));
    head = head.united(ears).simplified();

    const QColor ginger(232, 135, 45), gingerDark(180, 85, 20), cream(252, 248, 240);
    auto furry = [&](const QPainterPath &shape, const QColor &base, bool chest) {
        // The gradient is fixed in scene units, not fitted to each shape, so legs and body share
        // one fall of light from back to paws.
        QLinearGradient g(0, 40, 0, 125);
        g.setColorAt(0, base.lighter(115));
        g.setColorAt(1, base.darker(118));
        p.setPen(QPen(gingerDark.darker(130), 0.9));
        p.setBrush(g);
        p.drawPath(shape);
        // tabby stripes and the white of the chest and paws, kept inside the shape
        p.save();
        p.setClipPath(shape);
        p.setPen(QPen(gingerDark, 3.2, Qt::SolidLine, Qt::RoundCap));
        // The same stripes are offered to every shape, and the clip keeps those that cross it.
        // This loop covers the body and the next one the tail.
        for (double x = 52; x < 130; x += 11)
            p.drawLine(QPointF(x, 62), QPointF(x - 6, 92));
        for (double y = 46; y < 80; y += 9)
            p.drawLine(QPointF(30, y + 2), QPointF(44, y));
        p.setPen(Qt::NoPen);
        p.setBrush(cream);
        // The chest patch also reaches over the top of the near front leg, so it is switched on
        // for the body alone.
        if (chest)
            p.drawEllipse(QPointF(134, 96), 16, 13);
        for (const QPointF paw : {QPointF(168, 104), QPointF(160, 122), QPointF(30, 104), QPointF(44, 122)})
            p.drawEllipse(paw, 8, 7);
        p.restore();
    };
    // Far legs in a darker ginger, then the body, then the near legs: this order gives the depth.
    furry(farLegs, ginger.darker(115), false);
    furry(body, ginger, true);
    furry(nearLegs, ginger, false);
    // head: ginger with a white muzzle and blaze
    QLinearGradient hg(0, 30, 0, 82);
    hg.setColorAt(0, ginger.lighter(112));
    hg.setColorAt(1, ginger.darker(110));
    p.setPen(QPen(gingerDark.darker(130), 0.9));
    p.setBrush(hg);
    p.drawPath(head);
    p.save();
    // Keeps the muzzle, blaze and stripes inside the head's outline; the restore lifts the clip
    // before the features are added.
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawEllipse(QPointF(160, 72), 13, 10);
    p.drawPolygon(QPolygonF({QPointF(156, 46), QPointF(162, 46), QPointF(164, 66), QPointF(155, 66)}));
    p.setPen(QPen(gingerDark, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(140, 50), QPointF(146, 56));
    p.drawLine(QPointF(136, 58), QPointF(143, 61));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 170, 170));
    p.drawPolygon(QPolygonF({QPointF(140, 48), QPointF(140, 35), QPointF(149, 45)}));
    p.drawPolygon(QPolygonF({QPointF(159, 43), QPointF(166, 33), QPointF(168, 49)}));
    // eyes, nose, mouth, whiskers
    for (const QPointF eye : {QPointF(150, 58), QPointF(166, 58)}) {
        p.setPen(QPen(QColor(40, 30, 20), 0.8));
        p.setBrush(QColor(120, 190, 60));
        p.drawEllipse(eye, 4.2, 4.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The pupil sits a little right of the centre, so the kitten looks the way it is walking.
        p.drawEllipse(eye + QPointF(0.8, 0), 1.6, 3.6);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + QPointF(-0.8, -1.6), 1.0, 1.0);
    }
    p.setBrush(QColor(230, 110, 120));
    p.drawPolygon(QPolygonF({QPointF(163, 67), QPointF(169, 67), QPointF(166, 70.5)}));
    p.setPen(QPen(QColor(90, 50, 30), 0.8));
    p.setBrush(Qt::NoBrush);
    // Two half ellipses side by side meet at x = 166, right below the point of the nose.
    p.drawArc(QRectF(161, 69, 5, 4), 180 * 16, 180 * 16);
    p.drawArc(QRectF(166, 69, 5, 4), 180 * 16, 180 * 16);
    p.setPen(QPen(QColor(255, 255, 255, 220), 0.6));
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(171, 71 + i * 2), QPointF(190, 68 + i * 4));
        p.drawLine(QPointF(158, 71 + i * 2), QPointF(142, 70 + i * 4));
    }
    // blades in front of the paws
    for (int i = 0; i < 260; ++i) {
        const double x = random.range(0, 200), y = random.range(128, 152);
        p.setPen(QPen(QColor(60, 140 + int(random.range(0, 60)), 40), 1));
        p.drawLine(QPointF(x, y), QPointF(x + random.range(-3, 3), y - random.range(6, 14)));
    }
}

} // namespace scenes
