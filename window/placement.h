#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <optional>

class QWidget;
class QWindow;

// The frame the window manager will draw around `window`, asked before the window is mapped, as
// X window managers that support _NET_REQUEST_FRAME_EXTENTS answer it; nothing where the manager
// does not answer in a moment or the window system is not X. Call once the window's hints are set.
std::optional<QMargins> expectedFrame(QWindow *window);

// Moves a top-level window that is about to be mapped so that it appears centred with its frame
// on its screen's available area, where the window manager puts it at once: `frame` is the frame
// it will have.
void centreOnScreen(QWidget *window, const QMargins &frame);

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
