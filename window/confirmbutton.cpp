#include "confirmbutton.h"

#include "lockedlook.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

ConfirmButton::ConfirmButton(QWidget *parent) : QPushButton(parent)
{
    setIcon(QPixmap::fromImage(tickGlyph()));
    setIconSize({18, 18});
    setAutoDefault(false);
}

QImage ConfirmButton::tickGlyph()
{
    static const QImage glyph = [] {
        QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tick;
        tick.moveTo(1.5, 9.5);
        tick.lineTo(6.5, 15.0);
        tick.lineTo(16.5, 2.5);
        painter.setPen(QPen(QColor(0, 128, 0), 3.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(tick);
        painter.setPen(QPen(QColor(0, 200, 0), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(tick);
        return image;
    }();
    return glyph;
}

// Enter with Shift, Ctrl or Alt presses nothing, the button included.
void ConfirmButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ConfirmButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    keepLookOnLockedPage(option, this);
    painter.drawControl(QStyle::CE_PushButton, option);
}
