#pragma once

#include "keptlook.h"

#include <QLabel>

// A panel: its colour inside a one-pixel raised bevel, its caption on one line, centred.
// A locked page leaves its panels looking as they did; only disabling the panel itself greys it.
class Panel : public QLabel
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KeptLook m_look;
};
