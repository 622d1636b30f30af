#include "confirmbutton.h"

#include "inputguard.h"
#include "lockedlook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

ConfirmButton::ConfirmButton(QWidget *parent) : QPushButton(parent)
{
    setIcon(QPixmap::fromImage(tickGlyph()));
    setIconSize({18, 18});
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { InputGuard::instance().confirmed(m_releasing); });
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

bool ConfirmButton::isDefaultKey(const QKeyEvent *event)
{
    // Meta, the keypad and the layout group do not count: they never stopped Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter &&
           !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// Enter with Shift, Ctrl or Alt presses nothing, the button included.
void ConfirmButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !isDefaultKey(event)) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// A confirm brings the next page's button to the same place; the second click of a double click
// would press it at once.
void ConfirmButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && InputGuard::instance().isSecondClickOfConfirm(event)) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ConfirmButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_releasing = event->button() == Qt::LeftButton;
    QPushButton::mouseReleaseEvent(event);
    m_releasing = false;
}

// The style's label puts too little room after the icon; the classic button leaves 4 pixels
// between glyph and caption and centres the pair.
void ConfirmButton::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    keepLookOnLockedPage(option, this);
    LookKey key(option.text);
    key << option << quint32(option.features);
    if (m_look.putBack(painter, this, key))
        return;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    constexpr int glyphSize = 18;
    constexpr int spacing = 4;
    const int pairWidth = glyphSize + spacing + option.fontMetrics.horizontalAdvance(option.text);
    const int left = area.x() + (area.width() - pairWidth) / 2;
    painter.drawImage(QPoint(left, area.y() + (area.height() - glyphSize) / 2), tickGlyph());
    const QRect textArea(left + glyphSize + spacing, area.y(),
                         area.right() - (left + glyphSize + spacing) + 1, area.height());
    painter.drawItemText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         option.palette, option.state & QStyle::State_Enabled, option.text,
                         QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // The bevel fills the whole box, except a flat button's or a toggled one's (a dotted fill).
    if (!(option.features & QStyleOptionButton::Flat) && !(option.state & QStyle::State_On))
        m_look.keep(painter, this, event, std::move(key), KeptLook::Cover::Itself);
    else
        m_look.forget();
}

void ConfirmButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    m_look.forget();
}
