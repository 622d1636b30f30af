/*
 * Paints a wrapping tick box by hand and reuses its pixels while the look is unchanged. Each paint
 * builds a key from the style option and the focus; a match ends the paint early, otherwise
 * indicator, text and focus frame are drawn and handed over with that key.
 */
#include "tickbox.h"

#include "lockedlook.h"

#include <QPainter>
#include <QStyleOptionButton>

TickBox::TickBox(QWidget *parent) : QCheckBox(parent)
{
    setTristate(false);
    setBackgroundRole(QPalette::Window); // buttons fill with the face colour otherwise
}

QSize TickBox::sizeHint() const
{
    return {249, 49};
}

bool TickBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TickBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Comes before the key, which must record the option as it will be painted.
    keepLookOnLockedPage(option, this);
    LookKey key(option.text);
    key << option << quint32(hasFocus());
    if (m_look.putBack(painter, this, key))
        return;

    QStyleOptionButton indicator = option;
    const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    // Centres the indicator vertically: a size of 13 in a height of 49 starts at 18.
    indicator.rect = QRect(0, (height() - size) / 2, size, size);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);

    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect area = rect().adjusted(size + spacing, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.setPen(option.palette.color(QPalette::WindowText));
    QRect used;
    painter.drawText(area, flags, text(), &used);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame follows the wrapped text, one pixel wider each side, and is clipped to the
        // widget.
        focus.rect = used.adjusted(-1, 0, 1, 0).intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    m_look.keep(painter, this, event, std::move(key));
}

void TickBox::hideEvent(QHideEvent *event)
{
    QCheckBox::hideEvent(event);
    m_look.forget();
}
