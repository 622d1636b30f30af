#pragma once

#include <QMessageBox>

// The end message: one OK button that Enter and Escape press too, no icon, a fixed dialog frame,
// application-modal, and centred on the screen with its frame, not over its parent window.
class EndMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    EndMessageBox(const QString &title, const QString &text, QWidget *parent);

    // The desktop's message font, in which the box writes.
    static QFont messageFont();
    // Sets up that font's engine and draws the message's and the button's glyphs once at
    // `scale`, ahead of the end: the box's first layout and paint then find them ready.
    static void prepareFont(qreal scale);
    // Learns ahead what asking the window manager for the box's frame needs of the X server, so
    // that the end asks without waiting for it.
    static void prepareFrameQuestion();
    // Makes the box's window and asks the window manager for its frame, so that the answer comes
    // while the end screen is drawn; the box then shows where it belongs without waiting.
    void prepareFrame();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QMargins m_frame;
    bool m_prepared = false;
    bool m_frameAsked = false;
    bool m_frameChecked = false;
};
