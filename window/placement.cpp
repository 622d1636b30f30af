#include "placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#ifdef QUIZ_HAVE_XCB
#include <QByteArray>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef QUIZ_HAVE_XCB
std::map<QByteArray, xcb_atom_t> &knownAtoms()
{
    static std::map<QByteArray, xcb_atom_t> atoms;
    return atoms;
}

// A positive answer only: a manager started after the program is asked again.
bool managerTakesFrameQuestion = false;

bool managerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t hint)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, root, x11Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        found = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, hint)
                != atoms + xcb_get_property_value_length(reply) / 4;
    }
    free(reply);
    return found;
}
#endif

// Four numbers an X property holds (CARDINAL, 32 bits each), where the window system is X.
std::optional<std::array<quint32, 4>> x11Cardinals(const QWindow *on, const char *property)
{
#ifdef QUIZ_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    const xcb_atom_t atom = x11Atom(property);
    if (!connection || atom == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_window_t window = on ? xcb_window_t(on->winId())
                                   : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<std::array<quint32, 4>> values;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        values = std::array<quint32, 4>{data[0], data[1], data[2], data[3]};
    }
    free(reply);
    return values;
#else
    Q_UNUSED(on);
    Q_UNUSED(property);
    return std::nullopt;
#endif
}

} // namespace

xcb_connection_t *x11Connection()
{
#ifdef QUIZ_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
}

quint32 x11Atom(const char *name)
{
#ifdef QUIZ_HAVE_XCB
    auto &atoms = knownAtoms();
    if (const auto known = atoms.find(QByteArray(name)); known != atoms.end())
        return known->second;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    if (atom != XCB_ATOM_NONE)
        atoms.emplace(QByteArray(name), atom);
    return atom;
#else
    Q_UNUSED(name);
    return 0;
#endif
}

void prepareToAskForFrame(std::initializer_list<const char *> names)
{
#ifdef QUIZ_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Every name asked before the first answer is read: one round trip for all.
    std::vector<const char *> all{"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    all.insert(all.end(), names.begin(), names.end());
    std::vector<xcb_intern_atom_cookie_t> asked;
    for (const char *name : all)
        asked.push_back(xcb_intern_atom(connection, false, quint16(qstrlen(name)), name));
    for (size_t i = 0; i < all.size(); ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, asked[i], nullptr)) {
            if (reply->atom != XCB_ATOM_NONE)
                knownAtoms().emplace(QByteArray(all[i]), reply->atom);
            free(reply);
        }
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    managerTakesFrameQuestion = managerSupports(connection, root, x11Atom("_NET_REQUEST_FRAME_EXTENTS"));
#else
    Q_UNUSED(names);
#endif
}

bool askForFrame(QWindow *window)
{
#ifdef QUIZ_HAVE_XCB
    xcb_connection_t *connection = window ? x11Connection() : nullptr;
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = x11Atom("_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE)
        return false;
    if (!managerTakesFrameQuestion)
        managerTakesFrameQuestion = managerSupports(connection, root, request);
    if (!managerTakesFrameQuestion)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    return false;
#endif
}

std::optional<QMargins> answeredFrame(QWindow *window)
{
    // The manager answers by setting the property on the window, a round trip or two later.
    const qreal scale = window->devicePixelRatio();
    QElapsedTimer waited;
    waited.start();
    do {
        if (const auto extents = x11Cardinals(window, "_NET_FRAME_EXTENTS")) // left, right, top, bottom
            return QMargins(qRound((*extents)[0] / scale), qRound((*extents)[2] / scale),
                            qRound((*extents)[1] / scale), qRound((*extents)[3] / scale));
        QThread::usleep(100);
    } while (waited.elapsed() < 100);
    return std::nullopt;
}

void centreOnScreen(QWidget *window, const QMargins &frame)
{
    const QScreen *where = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    QWindow *handle = window->windowHandle();
    const bool framed = handle && !handle->frameMargins().isNull();
    if (!handle || QGuiApplication::platformName() != QLatin1String("xcb")) {
        // Until Qt knows the window's frame, a move places the window itself, not its frame.
        window->move(framed ? corner : corner + QPoint(frame.left(), frame.top()));
        return;
    }
    // The window manager is asked to put the frame's corner there (north-west gravity), which
    // every manager honours at the first mapping. Asked for the window itself (static gravity)
    // with the frame added, the GNOME managers put the frame there first and moved it after.
    if (!framed) {
        // Not shown yet: the widget and its window are told the same place and size, so that
        // showing it asks nothing else.
        window->move(corner);
        handle->resize(window->size());
    }
    handle->setFramePosition(corner);
}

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
// logical pixels: Qt gives both rounded to logical ones, so on X they are read where Qt reads
// them, the work area from the root window and the frame from the window manager's note on the
// window. Returns false where the designed place fits.
bool Placement::placeInsideAvailableArea()
{
    QScreen *where = m_window->screen();
    QWindow *window = m_window->windowHandle();
    if (!where || !window)
        return false;
    // A screen keeps its own top-left corner in logical pixels; the rest is scaled about it.
    const qreal scale = window->devicePixelRatio();
    const QPointF origin = where->geometry().topLeft();
    const auto inPixels = [&](const QRect &logical) {
        return QRect(((QPointF(logical.topLeft()) - origin) * scale + origin).toPoint(),
                     (QSizeF(logical.size()) * scale).toSize());
    };
    QRect area = inPixels(where->availableGeometry());
    if (const auto workArea = x11Cardinals(nullptr, "_NET_WORKAREA"))
        area = inPixels(where->geometry()) & QRect(int((*workArea)[0]), int((*workArea)[1]), int((*workArea)[2]), int((*workArea)[3]));
    const QSize outer = (QSizeF(m_outerSize) * scale).toSize();
    QPoint at = (origin + (QPointF(m_position) - origin) * scale).toPoint();
    if (area.isEmpty() || area.contains(QRect(at, outer)))
        return false;
    const QSize size = outer.boundedTo(area.size());
    at.setX(qBound(area.left(), at.x(), area.right() + 1 - size.width()));
    at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - size.height()));

    const QMargins logicalFrame = window->frameMargins();
    QMargins frame(qRound(logicalFrame.left() * scale), qRound(logicalFrame.top() * scale),
                   qRound(logicalFrame.right() * scale), qRound(logicalFrame.bottom() * scale));
    if (const auto extents = x11Cardinals(window, "_NET_FRAME_EXTENTS")) // left, right, top, bottom
        frame = QMargins(int((*extents)[0]), int((*extents)[2]), int((*extents)[1]), int((*extents)[3]));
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
