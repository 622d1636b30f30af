#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <initializer_list>
#include <optional>

class QWidget;
class QWindow;
struct xcb_connection_t;

// The program's connection to the X server; null where the window system is not X.
xcb_connection_t *x11Connection();
// An X atom by name, asked of the X server once and then kept; 0 where the window system is not X.
quint32 x11Atom(const char *name);
// Learns ahead, while the program idles, the atoms askForFrame and answeredFrame use and `names`
// besides (one round trip for all), and whether the window manager takes the question, so that
// asking at the end waits for no answer of the X server. Nothing where the window system is not X.
void prepareToAskForFrame(std::initializer_list<const char *> names = {});

// Asks the window manager which frame it will draw around `window`, before the window is mapped,
// where the manager takes _NET_REQUEST_FRAME_EXTENTS (X only); false where it cannot be asked.
// Ask once the window's hints are set, and early: the answer comes while the program goes on.
bool askForFrame(QWindow *window);
// The manager's answer to askForFrame, waited for a moment at most; nothing without one.
std::optional<QMargins> answeredFrame(QWindow *window);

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
