// Page 3's cookware, page 5's shape board and page 6's gymnast, hares and kitten.
#include "jpeg_art.h"
#include "jpeg_scenes.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace scenes {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double detail = 4; // pixels per scene unit of the offscreen layers, as in the final drawing

QLinearGradient steel(double x0, double x1, double y = 0)
{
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
    const double rimH = body.width() * 0.16;
    art::softShadow(p, QPointF(body.center().x() + 4, body.bottom()), body.width() * 0.62, rimH * 0.8);
    p.setPen(edge);
    // side handles or one long handle
    p.setBrush(steel(body.left() - 12, body.right() + 12));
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
    wall.quadTo(body.center().x(), body.bottom() + rimH * 0.6, body.right(), body.bottom() - rimH * 0.5);
    wall.lineTo(body.topRight());
    wall.closeSubpath();
    p.setBrush(steel(body.left(), body.right()));
    p.drawPath(wall);
    // a band of reflected kitchen light
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(QRectF(body.left() + body.width() * 0.42, body.top() + 3, body.width() * 0.06, body.height() - rimH));
    p.setPen(edge);
    const QRectF rim(body.left() - 1, body.top() - rimH / 2, body.width() + 2, rimH);
    if (withLid) {
        p.setBrush(steel(rim.left(), rim.right()));
        QPainterPath lid;
        lid.moveTo(rim.left(), rim.center().y());
        lid.cubicTo(rim.left() + 4, rim.top() - rimH * 1.3, rim.right() - 4, rim.top() - rimH * 1.3, rim.right(), rim.center().y());
        lid.arcTo(rim, 0, -180);
        p.drawPath(lid);
        p.setBrush(QColor(45, 45, 50));
        p.drawRoundedRect(QRectF(rim.center().x() - 8, rim.top() - rimH * 1.15, 16, 6), 3, 3);
    } else {
        p.setBrush(steel(rim.left(), rim.right()));
        p.drawEllipse(rim);
        p.setBrush(QColor(120, 125, 130));
        p.drawEllipse(rim.adjusted(3, 2, -3, -2));
    }
}

void bowl(QPainter &p, QPointF centre, double width, const QColor &colour)
{
    const double h = width * 0.45;
    art::softShadow(p, centre + QPointF(3, h * 0.66), width * 0.55, h * 0.22);
    QPainterPath body;
    body.moveTo(centre.x() - width / 2, centre.y());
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
    p.drawEllipse(QRectF(centre.x() - width / 2 + 4, centre.y() - width * 0.1 + 2, width - 8, width * 0.2 - 3));
}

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
    p.drawEllipse(QPointF(0, 0), 10, 6.5);
    p.restore();
}

void colanderWithSpaghetti(QPainter &p, const QRectF &r)
{
    art::softShadow(p, QPointF(r.center().x() + 4, r.top() + r.height() * 0.78), r.width() * 0.5, 7);
    p.setPen(QPen(QColor(70, 75, 80), 0.7));
    p.setBrush(steel(r.left() - 10, r.right() + 10));
    for (int side : {-1, 1}) {
        const double x = side < 0 ? r.left() - 9 : r.right() - 1;
        p.drawRoundedRect(QRectF(x, r.top() + 3, 10, 5), 2, 2);
    }
    QPainterPath body;
    body.moveTo(r.left(), r.top() + 6);
    body.cubicTo(r.left() + 4, r.bottom() - 4, r.right() - 4, r.bottom() - 4, r.right(), r.top() + 6);
    body.closeSubpath();
    p.setBrush(steel(r.left(), r.right()));
    p.drawPath(body);
    // rows of holes
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 65));
    for (int row = 0; row < 5; ++row) {
        const double y = r.top() + 14 + row * 7;
        for (double x = r.left() + 6 + (row % 2) * 3.5; x < r.right(); x += 7)
            p.drawEllipse(QPointF(x, y), 1.3, 1.1);
    }
    p.restore();
    // spaghetti heaped over the rim
    art::Random random(3);
    const QRectF heap(r.left() + 2, r.top() - 14, r.width() - 4, 24);
    QPainterPath mound;
    mound.moveTo(heap.left(), heap.bottom() - 4);
    mound.cubicTo(heap.left() + 8, heap.top(), heap.right() - 8, heap.top(), heap.right(), heap.bottom() - 4);
    mound.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 200, 110));
    p.drawPath(mound);
    p.save();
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
        const double x = heap.left() + 6 + i * (heap.width() - 12) / 6;
        QPainterPath strand(QPointF(x, heap.bottom() - 6));
        strand.cubicTo(x + 3, heap.bottom() + 4, x - 4, heap.bottom() + 8, x + random.range(-3, 3), heap.bottom() + random.range(10, 20));
        p.setPen(QPen(QColor(235, 200, 110), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(strand);
    }
    p.setPen(QPen(QColor(70, 75, 80), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(r.left(), r.top() + 2, r.width(), 8), 180 * 16, 180 * 16);
}

} // namespace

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

    pot(p, QRectF(22, 66, 118, 104), true, false);
    pot(p, QRectF(146, 118, 78, 60), true, true);
    pot(p, QRectF(120, 190, 70, 40), false, true);
    colanderWithSpaghetti(p, QRectF(14, 196, 104, 62));
    bowl(p, QPointF(196, 250), 70, QColor(40, 100, 210));
    bowl(p, QPointF(188, 236), 56, QColor(60, 130, 230));

    art::drawClipArt(p, QStringLiteral("food/pomodori_architetto_fran_01"), QRectF(4, 262, 78, 56));
    p.save();
    p.translate(120, 296);
    p.rotate(62);
    art::drawClipArt(p, QStringLiteral("food/vegetables/what_s_up_doc_01"), QRectF(-50, -40, 100, 80));
    p.rotate(-14);
    art::drawClipArt(p, QStringLiteral("food/vegetables/what_s_up_doc_01"), QRectF(-40, -50, 100, 80));
    p.restore();
    spoon(p, QPointF(160, 300), -8, 78);
    spoon(p, QPointF(150, 312), 4, 82);
}

void shapeBoard(QPainter &p)
{
    const QRectF board(8, 22, 282, 226);
    art::softShadow(p, QPointF(board.center().x() + 6, board.bottom() + 2), board.width() * 0.55, 14, 70);
    p.fillRect(board.translated(4, 5), QColor(0, 0, 0, 40));
    // the board's face is the wood clip art laid sideways
    p.save();
    p.translate(board.topRight());
    p.rotate(90);
    // grain softened towards the pale colour of birch plywood
    art::drawClipArtPart(p, QStringLiteral("unsorted/texturelegno"), QRectF(0, 0, 313.226, 420.798),
                         QRectF(0, 0, board.height(), board.width()), [](const QColor &c) {
                             const QColor pale(245, 215, 165);
                             return QColor((c.red() + 2 * pale.red()) / 3, (c.green() + 2 * pale.green()) / 3,
                                           (c.blue() + 2 * pale.blue()) / 3);
                         });
    p.restore();
    p.setPen(QPen(QColor(150, 100, 50), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(board);

    struct Piece { QPainterPath shape; QColor colour; bool lifted; QPointF liftedTo; double liftedTurn; };
    auto polygon = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
        return path;
    };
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
    const QPointF recesses[] = {{48, 80}, {115, 80}, {182, 80}, {249, 80}, {48, 190}, {115, 190}, {182, 190}, {249, 190}};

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
            p.drawPath(piece.shape.translated(5, 6));
        }
        // a wooden edge shows under the painted top
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 160, 100));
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
    for (const Piece &one : pieces) {
        if (one.lifted)
            piece(one, one.liftedTo, one.liftedTurn, true);
    }
}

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
    p.fillRect(QRectF(0, 355, 334, 145), floorBoards);
    p.setPen(QPen(QColor(165, 120, 75), 1));
    for (double x = -200; x < 334; x += 26)
        p.drawLine(QPointF(x + 150, 355), QPointF(x, 500)); // floor boards in perspective
    // the gymnastics mat she stands on, with its thickness showing at the front
    const QPolygonF matTop({QPointF(20, 410), QPointF(250, 404), QPointF(300, 470), QPointF(-10, 478)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 50, 120));
    p.drawPolygon(matTop.translated(0, 9));
    p.setPen(QPen(QColor(250, 250, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(45, 100, 200));
    p.drawPolygon(matTop);
    art::softShadow(p, QPointF(130, 446), 70, 12, 110);

    const QColor skin(242, 200, 170);
    const QColor skinShade(215, 165, 135);
    auto limb = [&](const QList<QPointF> &pts, double w0, double w1, const QColor &c) {
        const int steps = 24;
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps, t1 = double(i + 1) / steps;
            auto at = [&](double t) {
                if (pts.size() == 3)
                    return (1 - t) * (1 - t) * pts[0] + 2 * (1 - t) * t * pts[1] + t * t * pts[2];
                return (1 - t) * pts[0] + t * pts[1];
            };
            p.setPen(QPen(c, w0 + (w1 - w0) * t0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at(t0), at(t1));
        }
    };
    // pose: standing on the left leg, right leg lifted behind, back arched, hands holding that foot
    const QPointF foot(120, 442), knee(124, 372), hip(128, 296);
    const QPointF shoulders(178, 216), head(200, 196);
    const QPointF raisedKnee(214, 262), raisedFoot(206, 128);
    const QPointF hands(197, 130);

    p.setBrush(Qt::NoBrush);
    // far arm
    limb({shoulders + QPointF(4, 2), QPointF(194, 172), hands + QPointF(4, 4)}, 10, 8, skinShade);
    // lifted leg
    limb({hip + QPointF(6, 0), raisedKnee}, 26, 18, skinShade);
    limb({raisedKnee, QPointF(224, 190), raisedFoot}, 17, 11, skinShade);
    // gymnastic slipper
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 190, 200));
    p.drawEllipse(raisedFoot + QPointF(-2, -6), 8, 12);
    // standing leg
    limb({hip, knee}, 26, 17, skin);
    limb({knee, foot}, 17, 11, skin);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 190, 200));
    p.drawEllipse(QRectF(foot.x() - 18, foot.y() - 6, 28, 11));

    // leotard: pink body with a green sweep
    // the arched back as one curve from the hip to the shoulders
    QPainterPath spine(hip + QPointF(0, 6));
    spine.quadTo(QPointF(128, 236), shoulders);
    QPainterPathStroker bodyWidth;
    bodyWidth.setWidth(31);
    bodyWidth.setCapStyle(Qt::RoundCap);
    QPainterPath torso = bodyWidth.createStroke(spine);
    torso.setFillRule(Qt::WindingFill);
    torso.addEllipse(hip + QPointF(0, 4), 17, 15);
    torso = torso.simplified();
    QLinearGradient leo(100, 200, 180, 300);
    leo.setColorAt(0, QColor(255, 120, 180));
    leo.setColorAt(1, QColor(220, 40, 130));
    p.setPen(QPen(QColor(170, 30, 100), 1));
    p.setBrush(leo);
    p.drawPath(torso);
    p.save();
    p.setClipPath(torso);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 90));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 200, 90), 11));
    p.drawPath(spine.translated(-9, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    for (int i = 1; i < 9; ++i)
        p.drawEllipse(spine.pointAtPercent(i / 9.0) + QPointF(-3, 0), 1.3, 1.3);
    p.restore();

    // neck and head tipped back
    limb({shoulders + QPointF(4, -2), head + QPointF(-4, 6)}, 9, 9, skin);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(head, 15, 17);
    p.setBrush(QColor(90, 50, 25));
    QPainterPath hair;
    hair.addEllipse(head + QPointF(6, -4), 14, 15);
    hair = hair.subtracted([&] { QPainterPath f; f.addEllipse(head + QPointF(-7, 5), 13, 14); return f; }());
    p.drawPath(hair);
    p.drawEllipse(head + QPointF(16, -12), 8, 8); // bun
    p.setBrush(QColor(60, 30, 20));
    p.drawEllipse(head + QPointF(-6, -2), 1.8, 1.4);
    p.setPen(QPen(QColor(200, 90, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head + QPointF(-10, 8), head + QPointF(-6, 10));

    // near arm up and back to the foot
    limb({shoulders, QPointF(182, 166), hands}, 11, 8, skin);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(hands, 6, 6);

    // the ribbon swirls from the hand down round her
    QPainterPath ribbon(hands + QPointF(-2, -4));
    ribbon.cubicTo(QPointF(150, 60), QPointF(40, 80), QPointF(50, 170));
    ribbon.cubicTo(QPointF(60, 250), QPointF(230, 230), QPointF(260, 300));
    ribbon.cubicTo(QPointF(290, 370), QPointF(160, 400), QPointF(40, 360));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 60, 140), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ribbon);
    p.setPen(QPen(QColor(255, 170, 210), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ribbon.translated(-1, -1.5));
    p.setPen(QPen(QColor(230, 230, 235), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hands, hands + QPointF(-14, -22)); // the stick
}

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

    struct Hare { QRectF box; QColor tweed; bool mirrored; };
    const Hare hares[] = {
        {QRectF(74, 2, 104, 90), QColor(120, 125, 135), true},
        {QRectF(-10, 68, 118, 102), QColor(150, 130, 105), false},
        {QRectF(112, 68, 118, 102), QColor(180, 155, 120), true},
    };
    art::Random random(20);
    for (const Hare &hare : hares) {
        const QColor base = hare.tweed;
        QImage image = art::clipArtImage(QStringLiteral("animals/mammals/coniglio_architetto_fran_01"), hare.box.size(), detail,
                                         [base](const QColor &c) {
                                             if (c.green() > c.red() + 60)
                                                 return QColor(20, 15, 10); // button eyes
                                             // the cloth's shade follows the drawing's lightness
                                             const double l = c.lightnessF();
                                             const QColor dark = base.darker(300), light = base.lighter(125);
                                             return QColor::fromRgbF(dark.redF() + (light.redF() - dark.redF()) * l,
                                                                     dark.greenF() + (light.greenF() - dark.greenF()) * l,
                                                                     dark.blueF() + (light.blueF() - dark.blueF()) * l);
                                         });
        // woven flecks of the tweed cloth, kept to the hare's shape
        QPainter t(&image);
        t.setRenderHint(QPainter::Antialiasing);
        t.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        t.scale(detail, detail);
        for (int i = 0; i < 1400; ++i) {
            const QPointF a(random.range(0, hare.box.width()), random.range(0, hare.box.height()));
            const bool up = (int(a.x() / 3) + int(a.y() / 3)) % 2 == 0;
            const QColor fleck = random.next() < 0.5 ? base.darker(150) : base.lighter(140);
            t.setPen(QPen(QColor(fleck.red(), fleck.green(), fleck.blue(), 150), 0.7));
            t.drawLine(a, a + (up ? QPointF(1.6, 1.6) : QPointF(1.6, -1.6)));
        }
        t.end();
        art::softShadow(p, QPointF(hare.box.center().x(), hare.box.bottom() - 4), hare.box.width() * 0.45, 6);
        p.save();
        if (hare.mirrored) {
            p.translate(hare.box.center().x() * 2, 0);
            p.scale(-1, 1);
        }
        p.drawImage(hare.box, image);
        // a ribbon bow at the neck, as toys wear, and a carrot held against the chest
        const double s = hare.box.width() / 112;
        const QPointF neck(hare.box.left() + hare.box.width() * 0.7, hare.box.top() + hare.box.height() * 0.5);
        p.setPen(QPen(QColor(120, 10, 20), 0.6));
        p.setBrush(QColor(210, 30, 45));
        p.drawPolygon(QPolygonF({neck, neck + QPointF(-7 * s, -5 * s), neck + QPointF(-7 * s, 5 * s)}));
        p.drawPolygon(QPolygonF({neck, neck + QPointF(7 * s, -5 * s), neck + QPointF(7 * s, 5 * s)}));
        p.drawEllipse(neck, 2.2 * s, 2.2 * s);
        const QPointF chest(hare.box.left() + hare.box.width() * 0.8, hare.box.top() + hare.box.height() * 0.66);
        p.translate(chest);
        p.scale(-1, 1);
        art::drawClipArt(p, QStringLiteral("food/vegetables/what_s_up_doc_01"), QRectF(-22 * s, -30 * s, 40 * s, 56 * s));
        p.scale(-1, 1);
        // both front paws round the carrot
        p.setPen(QPen(base.darker(220), 0.6));
        p.setBrush(base.lighter(112));
        p.drawEllipse(QPointF(-4 * s, -4 * s), 6 * s, 4.5 * s);
        p.drawEllipse(QPointF(2 * s, 4 * s), 6 * s, 4.5 * s);
        p.restore();
    }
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
        const double x = random.range(-5, 205), y = random.range(20, 155);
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
    auto leg = [&](QPointF from, QPointF knee, QPointF paw, double width) {
        QPainterPath line(from);
        line.quadTo(knee, paw);
        return stroked(line, width);
    };
    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addEllipse(QPointF(100, 84), 38, 20);
    body.addEllipse(QPointF(124, 80), 21, 20); // chest
    body.addEllipse(QPointF(74, 86), 19, 18);  // haunch
    QPainterPath tail(QPointF(56, 80));
    tail.cubicTo(QPointF(34, 78), QPointF(30, 52), QPointF(40, 36));
    body.addPath(stroked(tail, 9));
    body = body.simplified();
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
        for (double x = 52; x < 130; x += 11)
            p.drawLine(QPointF(x, 62), QPointF(x - 6, 92));
        for (double y = 46; y < 80; y += 9)
            p.drawLine(QPointF(30, y + 2), QPointF(44, y));
        p.setPen(Qt::NoPen);
        p.setBrush(cream);
        if (chest)
            p.drawEllipse(QPointF(134, 96), 16, 13);
        for (const QPointF paw : {QPointF(168, 104), QPointF(160, 122), QPointF(30, 104), QPointF(44, 122)})
            p.drawEllipse(paw, 8, 7);
        p.restore();
    };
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
        p.drawEllipse(eye + QPointF(0.8, 0), 1.6, 3.6);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + QPointF(-0.8, -1.6), 1.0, 1.0);
    }
    p.setBrush(QColor(230, 110, 120));
    p.drawPolygon(QPolygonF({QPointF(163, 67), QPointF(169, 67), QPointF(166, 70.5)}));
    p.setPen(QPen(QColor(90, 50, 30), 0.8));
    p.setBrush(Qt::NoBrush);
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
