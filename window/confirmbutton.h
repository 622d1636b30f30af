#pragma once

#include "keptlook.h"

#include <QPushButton>

class QKeyEvent;
class QMouseEvent;

// The page's confirm button: our green tick beside the caption. While a locked page holds it,
// it keeps its normal look; only disabling the button itself would grey it.
class ConfirmButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ConfirmButton(QWidget *parent = nullptr);

    static QImage tickGlyph(); // 18 x 18, drawn once
    // Enter or Return with neither Shift, Ctrl nor Alt: the key that presses a default button.
    static bool isDefaultKey(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Press
    {
        quint64 time = 0;
        QPointF where;
        bool valid = false;
    };
    // The press of the last click that pressed a confirm button, and the one under way here.
    static Press s_confirmingPress;
    Press m_press;
    bool m_releasing = false;

    KeptLook m_look;
};
