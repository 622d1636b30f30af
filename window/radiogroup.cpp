#include "radiogroup.h"

#include "keptlook.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace {

// An option reacts to a click anywhere in its box, as the classic option button does.
class RadioOption : public QRadioButton
{
public:
    RadioOption(const QString &text, QWidget *parent) : QRadioButton(text, parent) {}

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    // As the option button paints itself, its pixels kept for the next paint.
    void paintEvent(QPaintEvent *event) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        LookKey key(option.text);
        key << option << quint32(option.features)
            << quint32(style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this));
        if (m_look.putBack(painter, this, key))
            return;
        painter.drawControl(QStyle::CE_RadioButton, option);
        m_look.keep(painter, this, event, std::move(key));
        redrawGroupFrame(painter);
    }

    // At a scale where the option's right edge falls inside a device pixel, the option's fill
    // takes that pixel from the group's frame, which was painted before it: the frame's inner
    // line would be thinner beside the options than between them. The frame is drawn again there.
    void redrawGroupFrame(QPainter &painter) const
    {
        const auto *group = qobject_cast<const QGroupBox *>(parentWidget());
        const qreal right = (x() + width()) * devicePixelRatioF();
        if (!group || std::abs(right - std::round(right)) < 1e-6)
            return;
        QStyleOptionGroupBox frame;
        frame.initFrom(group);
        frame.lineWidth = 1;
        frame.subControls = QStyle::SC_GroupBoxFrame;
        frame.features = group->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        painter.save();
        painter.translate(-pos());
        style()->drawComplexControl(QStyle::CC_GroupBox, &frame, &painter, group);
        painter.restore();
    }

    void hideEvent(QHideEvent *event) override
    {
        QRadioButton::hideEvent(event);
        m_look.forget();
    }

private:
    KeptLook m_look;
};

} // namespace

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            updateFocusPolicies();
    });
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton *button : m_buttons)
        texts << button->text();
    return texts;
}

void RadioGroup::setItems(const QStringList &items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &text : items) {
        auto *button = new RadioOption(text, this);
        button->setBackgroundRole(QPalette::Window); // buttons fill with the face colour otherwise
        button->setAutoFillBackground(true);
        m_group->addButton(button, int(m_buttons.size()));
        button->installEventFilter(this);
        m_buttons << button;
    }
    updateFocusPolicies();
    layoutButtons();
    // Shown only once placed: a widget shown before it has a size is first fitted to its text.
    // A group already on screen (options edited in Designer) shows them too.
    for (QRadioButton *button : m_buttons)
        button->show();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setUnchosenReachable(bool reachable)
{
    m_unchosenReachable = reachable;
    updateFocusPolicies();
}

// Tab reaches a group only through its chosen option, so a group with none is passed over.
void RadioGroup::updateFocusPolicies()
{
    const bool none = itemIndex() < 0;
    for (QRadioButton *button : m_buttons) {
        const bool reached = button->isChecked() ||
                             (none && m_unchosenReachable && button == m_buttons.front());
        button->setFocusPolicy(reached ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Qt's arrows choose only from a chosen option; from the first one, reached unchosen, they would
// only move, and an Enter there would confirm nothing chosen.
bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_unchosenReachable || event->type() != QEvent::KeyPress || itemIndex() >= 0)
        return QGroupBox::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    const qsizetype to = m_buttons.indexOf(static_cast<QRadioButton *>(watched)) + step;
    if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier) || to < 0 || to >= m_buttons.size())
        return QGroupBox::eventFilter(watched, event);
    m_buttons[to]->setFocus(Qt::OtherFocusReason);
    m_buttons[to]->click();
    return true;
}

void RadioGroup::layoutButtons()
{
    if (m_buttons.isEmpty())
        return;
    const int lineHeight = fontMetrics().height();
    const int count = int(m_buttons.size());
    const int room = height() - lineHeight - 5;
    const int share = room / count;
    int top = lineHeight + 1 + (room - share * count) / 2;
    for (QRadioButton *button : m_buttons) {
        button->setGeometry(8, top, width() - 10, share);
        top += share;
    }
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    layoutButtons();
}

void RadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layoutButtons();
}
