/*
 * Paints a captioned frame, keyed by what shapes it, so that a repaint whose key still matches
 * returns before drawing; hiding the panel drops what was kept.
 */
#include "panel.h"

#include <QPainter>
#include <QStyleOptionFrame>

Panel::Panel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void Panel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Qt sets this attribute on a widget disabled itself, not through its parent.
    const QPalette::ColorGroup group =
        testAttribute(Qt::WA_ForceDisabled) ? QPalette::Disabled : QPalette::Active;
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    LookKey key(text());
    // Alignment, group and text colour are chosen outside the style option's drawing, so a change
    // in them must alter the key too.
    key << frame << quint32(frame.lineWidth) << quint32(frame.midLineWidth) << quint32(frame.features)
        << quint32(frame.frameShape) << quint32(alignment()) << quint32(group)
        << palette().color(group, QPalette::WindowText).rgba();
    if (m_look.putBack(painter, this, key))
        return;
    drawFrame(&painter);
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
    // Without a caption there is only the frame, which the style keeps already.
    if (!text().isEmpty())
        m_look.keep(painter, this, event, std::move(key));
    else
        m_look.forget();
}

void Panel::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    m_look.forget();
}
