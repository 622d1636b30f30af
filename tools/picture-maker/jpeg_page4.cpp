// Page 4's stationery characters on white: each has a face, and arms and legs where it acts.
#include "jpeg_art.h"
#include "jpeg_scenes.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace scenes {

namespace {

// Paints stationery figures on a painter the caller supplies, each scene in fixed coordinates of
// its own. Later strokes cover earlier ones, so a scene goes from back to front: ground shadow
// before the figure, legs before the body that hides their tops, then face, arms and gloves. The
// helpers here paint pencils, spiral bindings, book outlines and notes, while shadows, limbs,
// shoes, faces and gloves come from the art functions. Pens and brushes set outside a save and
// restore pair stay on the painter, so a new shape must set its own.
constexpr double pi = std::numbers::pi;
const QColor ink(25, 25, 30);

// A pencil from its point `tip` to its far end, `width` across; eraser and ferrule at the end.
void pencil(QPainter &p, QPointF tip, QPointF end, double width, const QColor &body = QColor(250, 195, 20),
            bool eraser = true)
{
    // The painter is moved to the tip and turned so that x runs along the pencil and y across it;
    // everything below is measured in that frame. The caller must leave room for the parts: with
    // an eraser, cone, ferrule and rubber take 2.6 widths, and the painted body gets only the
    // length beyond that. At width 25 and length 92 they take 65, which leaves a body 27 long.
    const QPointF d = end - tip;
    const double length = std::hypot(d.x(), d.y());
    p.save();
    p.translate(tip);
    // atan2 gives radians and QPainter::rotate wants degrees. Both work with y pointing down, so
    // no sign change is needed.
    p.rotate(std::atan2(d.y(), d.x()) * 180 / pi);
    const double w = width / 2, cone = width * 1.4, ferrule = eraser ? width * 0.5 : 0, rubber = eraser ? width * 0.7 : 0;
    const QPen outline(ink, std::max(0.6, width * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    // sharpened wood and the lead
    QPolygonF wood({QPointF(0, 0), QPointF(cone, -w), QPointF(cone, w)});
    p.setBrush(QColor(240, 205, 150));
    p.drawPolygon(wood);
    p.setBrush(QColor(60, 60, 65));
    // The lead is the wood triangle scaled by 0.35 about the tip, so its sides lie exactly on the
    // sides of the wood.
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(cone * 0.35, -w * 0.35), QPointF(cone * 0.35, w * 0.35)}));
    // painted hexagonal body: three faces
    const double bodyEnd = length - ferrule - rubber;
    // The gradient runs across the width in the turned frame, so the bands follow the pencil at
    // any angle. Stops only 0.01 apart (0.33 and 0.34, 0.66 and 0.67) make the colour jump, which
    // gives flat faces with edges instead of a smooth round shaft.
    QLinearGradient faces(0, -w, 0, w);
    faces.setColorAt(0, body.lighter(125));
    faces.setColorAt(0.33, body.lighter(125));
    faces.setColorAt(0.34, body);
    faces.setColorAt(0.66, body);
    faces.setColorAt(0.67, body.darker(125));
    faces.setColorAt(1, body.darker(125));
    p.setBrush(faces);
    p.drawRect(QRectF(cone, -w, bodyEnd - cone, width));
    if (eraser) {
        QLinearGradient metal(0, -w, 0, w);
        metal.setColorAt(0, QColor(235, 235, 240));
        metal.setColorAt(0.5, QColor(170, 170, 180));
        metal.setColorAt(1, QColor(120, 120, 130));
        p.setBrush(metal);
        // With w half the width, a top of -1.05 w and a height of 2.1 w keep the ferrule centred
        // and slightly proud of the body: at width 24 it spans -12.6 to 12.6 against -12 to 12.
        p.drawRect(QRectF(bodyEnd, -w * 1.05, ferrule, width * 1.05));
        p.setBrush(QColor(245, 130, 160));
        QPainterPath cap;
        cap.addRoundedRect(QRectF(bodyEnd + ferrule, -w, rubber, width), width * 0.3, width * 0.3);
        p.drawPath(cap);
    }
    p.restore();
}

// Spaces the rings evenly along the line from `from` to `to`. The two points must differ, because
// the direction is divided by their distance; a count of zero draws nothing.
void spiralRings(QPainter &p, QPointF from, QPointF to, int count, double size)
{
    p.save();
    p.setPen(QPen(QColor(110, 110, 120), size * 0.28, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // The half step puts each ring in the middle of its slot, so none sits on an end. For 7
        // rings from x 32 to 84 the slots are about 7.4 wide and the first ring is at about 35.7.
        const QPointF at = from + (to - from) * ((i + 0.5) / count);
        const QPointF along = (to - from) / std::hypot((to - from).x(), (to - from).y());
        // A quarter turn of the direction decides which side gets the longer end of the ring, so
        // swapping `from` and `to` flips the binding. Left to right, the ring starts a full `size`
        // below the line and ends 0.4 of it above; top to bottom, the longer end is on the left.
        const QPointF across(-along.y(), along.x());
        QPainterPath ring(at + across * size);
        ring.cubicTo(at + across * size * 1.6 + along * size * 0.4, at - across * size * 0.6 + along * size * 0.4,
                     at - across * size * 0.4);
        p.drawPath(ring);
    }
    p.restore();
}

// Only builds the outline; the caller's pen and brush decide how it looks, so one shape serves for
// both the cover and the darker copy behind it.
QPainterPath book(const QRectF &r, double corner)
{
    QPainterPath path;
    path.addRoundedRect(r, corner, corner);
    return path;
}

// `at` is the centre of the note's head, and the stem rises a full `size` above it.
void musicNote(QPainter &p, QPointF at, double size)
{
    p.save();
    p.setPen(QPen(ink, size * 0.12));
    p.setBrush(ink);
    p.translate(at);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), size * 0.3, size * 0.22);
    // Restoring here ends the tilt before the stem is drawn, so only the head leans. It also
    // brings back the old pen, which is why one is set again for the stem.
    p.restore();
    p.setPen(QPen(ink, size * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(size * 0.26, -size * 0.05), at + QPointF(size * 0.26, -size));
    p.drawLine(at + QPointF(size * 0.26, -size), at + QPointF(size * 0.6, -size * 0.7));
}

} // namespace

void notepad(QPainter &p)
{
    art::softShadow(p, QPointF(60, 109), 38, 5, 60);
    // the big pencil over its shoulder, behind the pad
    pencil(p, QPointF(3, 78), QPointF(125, 6), 16);
    // legs walking
    art::drawLimb(p, {QPointF(48, 84), QPointF(44, 96), QPointF(38, 104)}, 3.2);
    // Both legs start at y 84, inside the pad that ends at y 88, so the pad painted later hides
    // where they begin.
    art::drawLimb(p, {QPointF(68, 84), QPointF(74, 96), QPointF(80, 104)}, 3.2);
    art::drawShoe(p, QPointF(36, 105), 13, false);
    art::drawShoe(p, QPointF(80, 105), 13, true);
    // the pink pad with its spiral across the top
    const QRectF pad(30, 26, 56, 62);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(QColor(240, 120, 170));
    // The darker copy, shifted right and down, goes first; the part the cover leaves visible reads
    // as the pad's thickness.
    p.drawPath(book(pad.translated(2.5, 2.5), 3));
    p.setBrush(QColor(255, 175, 210));
    p.drawPath(book(pad, 3));
    p.setPen(QPen(QColor(230, 120, 160), 0.8));
    // The ruling starts below the face and stops short of the lower edge: with the pad from y 26
    // to 88, the lines fall at 64, 70, 76 and 82.
    for (double y = pad.top() + 38; y < pad.bottom() - 4; y += 6)
        p.drawLine(QPointF(pad.left() + 6, y), QPointF(pad.right() - 6, y));
    spiralRings(p, QPointF(pad.left() + 2, pad.top()), QPointF(pad.right() - 2, pad.top()), 7, 3.4);
    art::drawFace(p, QPointF(58, 50), 30, true);
    // arms up to the pencil
    art::drawLimb(p, {QPointF(32, 56), QPointF(18, 58), QPointF(20, 64)}, 3.0);
    // The arms come after both pad and pencil, so the hands lie in front of the shaft they hold.
    art::drawLimb(p, {QPointF(84, 44), QPointF(96, 40), QPointF(98, 26)}, 3.0);
    art::drawGlove(p, QPointF(21, 64), 5);
    art::drawGlove(p, QPointF(98, 25), 5);
}

void pencilStub(QPainter &p)
{
    art::softShadow(p, QPointF(44, 122), 30, 4, 60);
    musicNote(p, QPointF(10, 30), 13);
    musicNote(p, QPointF(74, 18), 11);
    p.save();
    // From here to the restore, coordinates are relative to the middle of the stub, and the 10
    // degree lean applies to body, limbs and face together. The shadow and notes are drawn before
    // this and stay upright.
    p.translate(43, 64);
    p.rotate(10);
    // one leg kicked up, one standing: dancing
    art::drawLimb(p, {QPointF(-6, 30), QPointF(-12, 42), QPointF(-10, 54)}, 3.2);
    // The legs join the sharpened cone, not the painted body. At y 30 the cone reaches about 5.7
    // to each side, so starts at x -6 and 6 meet its edges; a change to the stub's width or length
    // moves that edge.
    art::drawLimb(p, {QPointF(6, 30), QPointF(22, 34), QPointF(24, 46)}, 3.2);
    art::drawShoe(p, QPointF(-12, 55), 13, false);
    art::drawShoe(p, QPointF(23, 47), 12, true, QColor(40, 120, 220));
    // the stub stands point down, its pink eraser cap on top
    pencil(p, QPointF(0, 46), QPointF(0, -46), 25);
    art::drawFace(p, QPointF(0, -2), 22, true, 0.3);
    // arms: one waving high, one on the hip
    art::drawLimb(p, {QPointF(-14, 4), QPointF(-28, -4), QPointF(-30, -22)}, 3.0);
    art::drawLimb(p, {QPointF(14, 6), QPointF(28, 12), QPointF(18, 20)}, 3.0);
    art::drawGlove(p, QPointF(-30, -24), 5);
    art::drawGlove(p, QPointF(18, 20), 4.5);
    p.restore();
}

void exerciseBook(QPainter &p)
{
    art::softShadow(p, QPointF(37, 123), 26, 4, 60);
    art::drawLimb(p, {QPointF(28, 92), QPointF(26, 106), QPointF(22, 116)}, 3.0);
    art::drawLimb(p, {QPointF(46, 92), QPointF(48, 106), QPointF(52, 116)}, 3.0);
    art::drawShoe(p, QPointF(22, 117), 12, false);
    art::drawShoe(p, QPointF(52, 117), 12, true);
    const QRectF cover(13, 30, 48, 64);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(QColor(20, 70, 170));
    p.drawPath(book(cover.translated(2, 2), 2.5));
    QLinearGradient blue(cover.topLeft(), cover.bottomRight());
    blue.setColorAt(0, QColor(80, 150, 240));
    blue.setColorAt(1, QColor(30, 95, 210));
    p.setBrush(blue);
    p.drawPath(book(cover, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 150));
    // The darker strip is inset by 1 so that it does not paint over the cover's outline.
    p.drawRect(QRectF(cover.left() + 1, cover.top() + 1, 5, cover.height() - 2));
    // the white label of an exercise book
    p.setPen(QPen(ink, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(cover.left() + 13, cover.top() + 44, 28, 13));
    p.setPen(QPen(QColor(150, 150, 160), 0.8));
    p.drawLine(QPointF(cover.left() + 16, cover.top() + 49), QPointF(cover.left() + 38, cover.top() + 49));
    p.drawLine(QPointF(cover.left() + 16, cover.top() + 53), QPointF(cover.left() + 38, cover.top() + 53));
    // The face is centred at y 52, above the label that begins at y 74.
    art::drawFace(p, QPointF(39, 52), 28, true);
    // both arms thrown up: hooray
    art::drawLimb(p, {QPointF(15, 48), QPointF(6, 36), QPointF(8, 14)}, 3.0);
    art::drawLimb(p, {QPointF(59, 48), QPointF(68, 36), QPointF(66, 14)}, 3.0);
    art::drawGlove(p, QPointF(8, 11), 5);
    art::drawGlove(p, QPointF(66, 11), 5);
    p.setPen(QPen(QColor(250, 180, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        // 37 is the middle of the cover, so the two sides give x 8 and 66, the same as the gloves.
        const QPointF c(37 + side * 29, 10);
        for (double a : {-60.0, -20.0, 20.0}) {
            const double r = a * pi / 180;
            p.drawLine(c + side * QPointF(std::sin(r), -std::cos(r)) * 7 + QPointF(0, 0),
                       c + side * QPointF(std::sin(r), -std::cos(r)) * 11);
        }
    }
}

void writingPencil(QPainter &p)
{
    // the wavy line it has written so far, ending at its point
    QPainterPath wave(QPointF(3, 100));
    // Three waves of 12.5 carry the line from x 3 to 40.5, where the pencil's point at (40, 100)
    // covers its end; changing the count or the step means moving the pencil too. The control
    // points keep the joins smooth, since each wave arrives and leaves with the same slope, 14 up
    // over 4 across.
    for (int i = 0; i < 3; ++i) {
        const double x = 3 + i * 12.5;
        wave.cubicTo(QPointF(x + 4, 86), QPointF(x + 8.5, 114), QPointF(x + 12.5, 100));
    }
    // Without this, a brush left on the painter would fill the humps of the open path.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    art::softShadow(p, QPointF(70, 106), 40, 5, 60);
    pencil(p, QPointF(40, 100), QPointF(118, 8), 24, QColor(60, 170, 240));
    // face on the body, turned towards its line
    art::drawFace(p, QPointF(78, 54), 22, true, -0.6);
    art::drawLimb(p, {QPointF(66, 66), QPointF(54, 66), QPointF(46, 76)}, 2.8);
    art::drawLimb(p, {QPointF(92, 46), QPointF(106, 50), QPointF(110, 62)}, 2.8);
    art::drawGlove(p, QPointF(45, 78), 4.5);
    art::drawGlove(p, QPointF(110, 64), 4.5);
}

void notebook(QPainter &p)
{
    art::softShadow(p, QPointF(46, 123), 30, 4, 60);
    art::drawLimb(p, {QPointF(36, 94), QPointF(34, 106), QPointF(30, 116)}, 3.0);
    art::drawLimb(p, {QPointF(56, 94), QPointF(58, 106), QPointF(62, 116)}, 3.0);
    art::drawShoe(p, QPointF(30, 117), 12, false);
    art::drawShoe(p, QPointF(62, 117), 12, true);
    const QRectF cover(18, 30, 56, 66);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(QColor(20, 110, 40));
    p.drawPath(book(cover.translated(2, 2), 2.5));
    QLinearGradient green(cover.topLeft(), cover.bottomRight());
    green.setColorAt(0, QColor(110, 210, 90));
    green.setColorAt(1, QColor(40, 150, 60));
    p.setBrush(green);
    p.drawPath(book(cover, 2.5));
    // Running down the left edge, the rings have their longer end outside the cover and the
    // shorter one on it.
    spiralRings(p, QPointF(cover.left(), cover.top() + 2), QPointF(cover.left(), cover.bottom() - 2), 8, 3.2);
    art::drawFace(p, QPointF(48, 58), 30, false);
    // left hand on the hip, right arm up with the thumb raised
    art::drawLimb(p, {QPointF(20, 66), QPointF(8, 72), QPointF(16, 82)}, 3.0);
    art::drawGlove(p, QPointF(16, 82), 4.5);
    art::drawLimb(p, {QPointF(72, 58), QPointF(84, 52), QPointF(82, 36)}, 3.0);
    // a white cartoon glove: fist with the thumb up
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(78, 9, 7, 17), 3.5, 3.5);
    // The fist is drawn after the thumb and overlaps it from y 22 to 26, which hides the thumb's
    // rounded lower end. It also covers the end of the arm at (82, 36).
    p.drawRoundedRect(QRectF(74, 22, 16, 15), 4, 4);
    p.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap));
    for (double y : {26.5, 30.0, 33.5})
        p.drawLine(QPointF(80, y), QPointF(89, y));
}

void scissors(QPainter &p)
{
    const QPointF pivot(64, 66);
    art::softShadow(p, QPointF(64, 114), 50, 4, 60);
    // Draws one half of the scissors, a blade from the pivot to `tip` and a shank from the pivot
    // to `handle`. The two points lie on opposite sides of the pivot, so the half with its head on
    // the right has its tip on the left.
    auto blade = [&](QPointF handle, QPointF tip) {
        const QPointF d = tip - pivot;
        const double len = std::hypot(d.x(), d.y());
        p.save();
        p.translate(pivot);
        p.rotate(std::atan2(d.y(), d.x()) * 180 / pi);
        QPainterPath b;
        // The blade begins 4 behind the pivot, so the two blades overlap beneath the pin.
        b.moveTo(-4, -4);
        b.lineTo(len, 0);
        b.quadTo(len * 0.5, 7, -4, 5);
        b.closeSubpath();
        QLinearGradient g(0, -4, 0, 6);
        g.setColorAt(0, QColor(245, 247, 250));
        g.setColorAt(0.5, QColor(185, 190, 198));
        g.setColorAt(1, QColor(120, 125, 135));
        p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(b);
        // `handle` is in scene coordinates, so the blade's move and turn must be undone before the
        // shank is drawn.
        p.restore();
        // shank from the pivot up to the handle ring
        p.setPen(QPen(ink, 6.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pivot, handle);
    };
    // Draws a handle ring filled as a head. Long hair goes under the disc so that it frames the
    // face, while beret, moustache, fringe and bow go over it.
    auto head = [&](QPointF at, const QColor &ring, bool man) {
        if (!man) {
            // blonde hair falls round the face
            p.setPen(QPen(QColor(170, 120, 20), 0.8));
            p.setBrush(QColor(250, 210, 70));
            QPainterPath hair;
            hair.moveTo(at + QPointF(-14, -15));
            hair.cubicTo(at + QPointF(-28, -8), at + QPointF(-24, 10), at + QPointF(-23, 19));
            hair.quadTo(at + QPointF(-28, 27), at + QPointF(-19, 29));
            hair.quadTo(at + QPointF(-13, 24), at + QPointF(-11, 16));
            hair.lineTo(at + QPointF(11, 16));
            hair.quadTo(at + QPointF(13, 24), at + QPointF(19, 29));
            hair.quadTo(at + QPointF(28, 27), at + QPointF(23, 19));
            hair.cubicTo(at + QPointF(24, 10), at + QPointF(28, -8), at + QPointF(14, -15));
            hair.cubicTo(at + QPointF(8, -24), at + QPointF(-8, -24), at + QPointF(-14, -15));
            p.drawPath(hair);
        }
        p.setPen(QPen(ring, 4.5));
        p.setBrush(QColor(250, 215, 185));
        p.drawEllipse(at, 15, 15);
        art::drawFace(p, at + QPointF(0, 2), 22, !man);
        if (man) {
            // red beret tilted on top
            p.setPen(QPen(ink, 1));
            p.setBrush(QColor(215, 25, 35));
            QPainterPath beret;
            beret.addEllipse(QRectF(at.x() - 22, at.y() - 30, 38, 17));
            p.drawPath(beret);
            // The stalk starts at the beret's topmost point: the ellipse runs from 22 left to 16
            // right of the head's centre, so its middle is 3 to the left.
            p.drawLine(at + QPointF(-3, -30), at + QPointF(-2, -35));
            // moustache
            p.setPen(QPen(QColor(70, 40, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at + QPointF(-6, 6.5), at + QPointF(-1, 5.5));
            p.drawLine(at + QPointF(6, 6.5), at + QPointF(1, 5.5));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 210, 70));
            // Qt counts these angles in sixteenths of a degree, so 180 * 16 is the upper half of
            // the ellipse. The fringe therefore fills only from 18 to 9 above the head's centre.
            p.drawChord(QRectF(at.x() - 16, at.y() - 18, 32, 18), 0, 180 * 16);
            p.setBrush(QColor(240, 60, 120));
            p.drawEllipse(at + QPointF(12, -12), 4, 3); // bow
            p.drawEllipse(at + QPointF(18, -12), 4, 3);
        }
    };
    const QPointF manHead(32, 36), womanHead(96, 36);
    // Both halves come before both heads, because each shank runs to the centre of its ring and
    // the filled disc has to cover that end. The man's half is painted second and lies on top at
    // the crossing.
    blade(womanHead, QPointF(20, 114));
    blade(manHead, QPointF(108, 114));
    head(manHead, QColor(30, 30, 35), true);
    head(womanHead, QColor(230, 80, 140), false);
    // they hold hands across the pivot
    art::drawLimb(p, {QPointF(44, 52), QPointF(54, 60), QPointF(62, 52)}, 2.6);
    art::drawLimb(p, {QPointF(84, 52), QPointF(74, 60), QPointF(66, 52)}, 2.6);
    // One glove stands for both hands: the arms end at x 62 and 66, and it is centred between them
    // at 64, directly above the pivot.
    art::drawGlove(p, QPointF(64, 50), 4);
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(200, 200, 210));
    // The pin comes last so that it covers the crossing of blades and shanks.
    p.drawEllipse(pivot, 4, 4);
}

} // namespace scenes
