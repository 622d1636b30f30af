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
#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <windows.h>
#endif

namespace {

#ifdef QUIZ_HAVE_XCB
// X sends a held key as a release and a press at one moment, just as it sends a key let go and
// pressed again within one millisecond (a remote desktop's batched input does that), and Qt marks
// both as repeated when it finds them queued together. Asked, X sends the repeats as presses alone.
bool askForPressesOnly(xcb_connection_t *connection)
{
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
}

// The key codes of Return and of the keypad's Enter.
QList<quint8> enterKeysOf(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr);
    QList<quint8> keys;
    if (!reply)
        return keys;
    constexpr xcb_keysym_t returnKey = 0xff0d, keypadEnter = 0xff8d;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKey = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int i = 0; i < perKey; ++i) {
            const xcb_keysym_t symbol = symbols[code * perKey + i];
            if (symbol == returnKey || symbol == keypadEnter) {
                keys << quint8(setup->min_keycode + code);
                break;
            }
        }
    }
    free(reply);
    return keys;
}
#endif

void followXWhereThere(InputGuard &guard)
{
#ifdef QUIZ_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !askForPressesOnly(connection))
        return;
    guard.followX(enterKeysOf(connection));
    qApp->installNativeEventFilter(&guard);
    // A key let go while another program had the keyboard never comes back up here: coming back,
    // the guard takes from X which keys are down.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &guard,
                     [&guard, connection](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        auto *reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
        if (!reply)
            return;
        QList<quint8> down;
        for (int code = 8; code < 256; ++code) {
            if (reply->keys[code / 8] & (1 << (code % 8)))
                down << quint8(code);
        }
        free(reply);
        guard.keysDown(down);
    });
#elif defined(Q_OS_WIN)
    // Windows marks a held key's repeats itself (the previous-state bit of WM_KEYDOWN), also for a
    // key that was already down when the window came to the front.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    guard.followWindows();
    qApp->installNativeEventFilter(&guard);
#else
    Q_UNUSED(guard);
#endif
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

InputGuard::InputGuard(QObject *parent) : QObject(parent)
{
}

InputGuard &InputGuard::instance()
{
    static InputGuard *guard = new InputGuard(qApp);
    return *guard;
}

void InputGuard::watch(QWidget *window)
{
    // Asked for the program's own windows only, not wherever its widgets are merely shown.
    if (this == &instance()) {
        static const bool asked = (followXWhereThere(*this), true);
        Q_UNUSED(asked);
    }
    m_windows << window;
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.removeAll(window); });
    window->installEventFilter(this);
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(this);
}

void InputGuard::followX(const QList<quint8> &enterKeys)
{
    m_followingX = true;
    m_enterKeys = enterKeys;
}

void InputGuard::followWindows()
{
    m_followingWindows = true;
}

void InputGuard::keysDown(const QList<quint8> &keys)
{
    m_down = keys;
}

bool InputGuard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef QUIZ_HAVE_XCB
    if (!m_followingX || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const int type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const quint8 key = static_cast<const xcb_key_press_event_t *>(message)->detail;
    if (type == XCB_KEY_RELEASE) {
        m_down.removeAll(key);
        return false;
    }
    if (m_down.contains(key))
        return m_enterKeys.contains(key);
    m_down << key;
#elif defined(Q_OS_WIN)
    if (!m_followingWindows || eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    constexpr LPARAM wasDown = LPARAM(1) << 30;
    return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (msg->lParam & wasDown);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Reaches a window once, before any of its controls; after a screen reader's bridge has
        // held it back, too.
        if (!m_followingX && watched->isWindowType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            return key->isAutoRepeat() && isEnter(key);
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
