#pragma once

#include "keptlook.h"

#include <QCheckBox>

// A tick box whose statement wraps over the box's width; a click anywhere on it toggles it.
// It keeps its normal look while a locked page holds it, greying only when disabled itself.
class TickBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TickBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KeptLook m_look;
};
