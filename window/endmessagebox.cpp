#include "endmessagebox.h"

#include "inputguard.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#ifdef QUIZ_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace {

// Qt asks X window managers to offer resizing and resize handles on any framed window, even one
// of fixed size; a fixed dialog frame offers moving and closing only, with a title and a system
// menu. Written after Qt's own hints and before the window is mapped, when managers read them.
void askForFixedDialogFrame(QWindow *window)
{
#ifdef QUIZ_HAVE_XCB
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const auto reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    enum : quint32 { functionsGiven = 1, decorationsGiven = 2 };
    enum : quint32 { move = 4, close = 32 };
    enum : quint32 { border = 2, title = 8, systemMenu = 16 };
    const quint32 hints[5] = {functionsGiven | decorationsGiven, move | close,
                              border | title | systemMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom,
                        atom, 32, 5, hints);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace

EndMessageBox::EndMessageBox(const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEscapeButton(QMessageBox::Ok);
    // The application's font is the pages'; the message is written in the desktop's own.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Until the window manager has framed the box, its frame is guessed from the parent's.
    if (parent && parent->window()->windowHandle())
        m_frameGuess = parent->window()->windowHandle()->frameMargins();
    // The Enter that confirmed the last page may still be held: its repeats must not close the
    // message before the pupil has read it.
    InputGuard::instance().watch(this);
}

void EndMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // sizes the box
    askForFixedDialogFrame(windowHandle());
    centre();
}

// The window manager frames the box after it is shown; the box then moves or grows by its frame.
void EndMessageBox::moveEvent(QMoveEvent *event)
{
    QMessageBox::moveEvent(event);
    centre();
}

void EndMessageBox::resizeEvent(QResizeEvent *event)
{
    QMessageBox::resizeEvent(event);
    centre();
}

// Once the window manager has framed the box (it paints and is activated after that), Qt can
// tell the frame; until the box has been placed by it, each of these tries again.
void EndMessageBox::paintEvent(QPaintEvent *event)
{
    QMessageBox::paintEvent(event);
    if (!m_placedByFrame)
        QMetaObject::invokeMethod(this, &EndMessageBox::centre, Qt::QueuedConnection);
}

void EndMessageBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !m_placedByFrame)
        QMetaObject::invokeMethod(this, &EndMessageBox::centre, Qt::QueuedConnection);
}

void EndMessageBox::centre()
{
    if (!isVisible() || !windowHandle())
        return;
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // Until Qt knows the frame, a move places the box itself rather than its frame.
    const QMargins known = windowHandle()->frameMargins();
    const QMargins frame = known.isNull() ? m_frameGuess : known;
    const QRect area = where->availableGeometry();
    const QSize outer = size().grownBy(frame);
    QPoint target(area.x() + (area.width() - outer.width()) / 2,
                  area.y() + (area.height() - outer.height()) / 2);
    if (known.isNull())
        target += QPoint(frame.left(), frame.top());
    else
        m_placedByFrame = true;
    if (pos() != target)
        move(target);
}
