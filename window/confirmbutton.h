#pragma once

#include "keptlook.h"

#include <QPushButton>

class QKeyEvent;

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
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KeptLook m_look;
};
