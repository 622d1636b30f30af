#include "panel.h"

#include <QPainter>

Panel::Panel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QPalette::ColorGroup group =
        testAttribute(Qt::WA_ForceDisabled) ? QPalette::Disabled : QPalette::Active;
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}
