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
    bool m_releasing = false;

    KeptLook m_look;
};
