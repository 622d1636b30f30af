#pragma once

#include <QStyleOption>
#include <QWidget>

// A control on a locked page keeps its normal look: it is disabled only through its page.
// Only a control disabled itself is drawn greyed.
inline void keepLookOnLockedPage(QStyleOption &option, const QWidget *widget)
{
    if (!widget->testAttribute(Qt::WA_ForceDisabled)) {
        option.state |= QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Active);
    }
}
