#pragma once

#include <QMessageBox>

// The end message: one OK button that Enter and Escape press too, no icon, a fixed dialog frame,
// application-modal, and centred on the screen with its frame, not over its parent window.
class EndMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    EndMessageBox(const QString &title, const QString &text, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void centre();

    QMargins m_frameGuess;
    bool m_placedByFrame = false;
};
