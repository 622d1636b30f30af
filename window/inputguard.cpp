#include "inputguard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#ifdef QUIZ_HAVE_XCB
#include <xcb/xcb.h>
// The header names a field `explicit`, a keyword in C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

namespace {

// X sends a held key as a release and a press at one moment, just as it sends a key let go and
// pressed again within one millisecond (a remote desktop's batched input does that), and Qt marks
// both as repeated when it finds them queued together. Asked, X sends the repeats as presses alone.
bool askForPressesOnly()
{
#ifdef QUIZ_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    free(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    constexpr quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto *reply = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr);
    const bool set = reply && (reply->value & flag);
    free(reply);
    return set;
#else
    return false;
#endif
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The same key from press to release, whatever Shift did to it meanwhile.
int keyOf(const QKeyEvent *event)
{
    return event->nativeScanCode() ? -int(event->nativeScanCode()) : event->key();
}

} // namespace

InputGuard::InputGuard(Repeats repeats, QObject *parent) : QObject(parent), m_repeats(repeats)
{
    // A key let go while another program had the keyboard never comes back up here.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_held.clear();
    });
}

InputGuard &InputGuard::instance()
{
    static InputGuard *guard = new InputGuard(Repeats::MarkedPairs, qApp);
    return *guard;
}

void InputGuard::watch(QWidget *window)
{
    // Asked only for a window of the program's own, not where its widgets are merely shown.
    static const bool pressesOnly = askForPressesOnly();
    if (this == &instance() && pressesOnly)
        m_repeats = Repeats::PressesOnly;
    m_windows << window;
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.removeAll(window); });
    window->installEventFilter(this);
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool InputGuard::isRepeat(const QKeyEvent *event)
{
    const int key = keyOf(event);
    if (event->type() == QEvent::KeyRelease) {
        // Qt also marks a release as repeated when a press follows it at once, which with X's
        // presses alone is a key let go and pressed again.
        if (!event->isAutoRepeat() || m_repeats == Repeats::PressesOnly)
            m_held.removeAll(key);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool held = m_held.contains(key);
    if (!held)
        m_held << key;
    return held || (event->isAutoRepeat() && m_repeats == Repeats::MarkedPairs);
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Key events reach a window once each, before any control; after a screen reader's bridge
        // has held them back, too.
        if (watched->isWindowType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            return isRepeat(key) && isEnter(key);
        }
        break;
    case QEvent::WinIdChange:
    case QEvent::Show:
        if (m_windows.contains(watched)) {
            if (QWindow *handle = static_cast<QWidget *>(watched)->windowHandle())
                handle->installEventFilter(this);
        }
        break;
    default:
        break;
    }
    return false;
}

bool InputGuard::isSecondClickOfConfirm(const QMouseEvent *press)
{
    const Press now{press->timestamp(), press->globalPosition(), true};
    // Qt passes the second click of a double click on as a press too, and as a double click after it.
    const bool secondOfDouble = press->type() == QEvent::MouseButtonDblClick ||
                                press->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
    if (secondOfDouble && m_confirmingPress.valid) {
        const QStyleHints *hints = QGuiApplication::styleHints();
        const QPointF moved = now.where - m_confirmingPress.where;
        if (now.time - m_confirmingPress.time < quint64(hints->mouseDoubleClickInterval()) &&
            qMax(qAbs(moved.x()), qAbs(moved.y())) <= hints->mouseDoubleClickDistance())
            return true;
    }
    m_confirmingPress = {};
    m_lastPress = now;
    return false;
}

void InputGuard::confirmed(bool byMouse)
{
    m_confirmingPress = byMouse ? m_lastPress : Press{};
}
