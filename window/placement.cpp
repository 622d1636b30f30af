#include "placement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

Placement::Placement(QWidget *window, QPoint position, QSize outerSize)
    : QObject(window), m_window(window), m_position(position), m_outerSize(outerSize)
{
    window->move(position);
    window->installEventFilter(this);
}

bool Placement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &Placement::fitFrame);
    else if (watched == m_window && event->type() == QEvent::Move)
        fitFrame();
    return false;
}

void Placement::fitFrame()
{
    if (m_frameFitted || !m_window->isVisible())
        return;
    const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return; // no frame known yet (or none at all): the client size stands
    m_frameFitted = true;
    if (placeInsideAvailableArea())
        return;
    m_window->resize(m_outerSize - frame);
    m_window->move(m_position);
}

// Worked out in the screen's own pixels, since a scaled frame and area do not fall on whole
// logical pixels. Returns false where the designed place fits.
bool Placement::placeInsideAvailableArea()
{
    QScreen *where = m_window->screen();
    QWindow *window = m_window->windowHandle();
    if (!where || !window)
        return false;
    // A screen keeps its own top-left corner in logical pixels; the rest is scaled about it.
    const qreal scale = window->devicePixelRatio();
    const QPointF origin = where->geometry().topLeft();
    const QRect logicalArea = where->availableGeometry();
    const QRect area(((QPointF(logicalArea.topLeft()) - origin) * scale + origin).toPoint(),
                     (QSizeF(logicalArea.size()) * scale).toSize());
    const QSize outer = (QSizeF(m_outerSize) * scale).toSize();
    QPoint at = (origin + (QPointF(m_position) - origin) * scale).toPoint();
    if (area.isEmpty() || area.contains(QRect(at, outer)))
        return false;
    const QSize size = outer.boundedTo(area.size());
    at.setX(qBound(area.left(), at.x(), area.right() + 1 - size.width()));
    at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - size.height()));

    const QMargins logicalFrame = window->frameMargins();
    const QMargins frame(qRound(logicalFrame.left() * scale), qRound(logicalFrame.top() * scale),
                         qRound(logicalFrame.right() * scale), qRound(logicalFrame.bottom() * scale));
    const QPointF from = origin - QPointF(frame.left(), frame.top());
    // The client's logical place and size on one axis: of the two logical places next to its
    // place in pixels, one that the scaling rounds to where the frame stays inside the area; where
    // neither does, a logical pixel less.
    const auto logicalSpan = [scale](qreal native, qreal lowest, qreal end, int frames, int pixels) {
        for (int length = int(pixels / scale); length > 0; --length) {
            const qreal highest = end - frames - std::round(length * scale);
            const qreal exact = native / scale;
            for (const qreal candidate : {std::ceil(exact - 1e-9), std::floor(exact + 1e-9)}) {
                const qreal rounded = std::round(candidate * scale);
                if (rounded >= lowest && rounded <= highest)
                    return std::pair(int(candidate), length);
            }
        }
        return std::pair(int(native / scale), int(pixels / scale));
    };
    const QSize client = size.shrunkBy(frame);
    const QPointF native = QPointF(at) - from;
    const QPointF lowest = QPointF(area.topLeft()) - from;
    const QPointF end = QPointF(area.bottomRight() + QPoint(1, 1)) - from;
    const auto [x, width] = logicalSpan(native.x(), lowest.x(), end.x(),
                                        frame.left() + frame.right(), client.width());
    const auto [y, height] = logicalSpan(native.y(), lowest.y(), end.y(),
                                         frame.top() + frame.bottom(), client.height());
    m_window->setGeometry(x + int(origin.x()), y + int(origin.y()), width, height);
    return true;
}
