#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

// Keeps a top-level window at its designed place and outer size, frame included. The window
// manager adds the frame only once the window is shown; from then on the client size is corrected
// to keep the outer size. A screen too small for the designed place, or even for the window, has
// the window moved in, and what does not fit is reached through its scroll bars.
class Placement : public QObject
{
public:
    Placement(QWidget *window, QPoint position, QSize outerSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitFrame();
    bool placeInsideAvailableArea();

    QWidget *const m_window;
    const QPoint m_position;
    const QSize m_outerSize;
    bool m_frameFitted = false;
};
