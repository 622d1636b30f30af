#include "endmessagebox.h"

#include "inputguard.h"
#include "placement.h"

#include "verdict.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QGuiApplication>
#include <QWindow>

#ifdef QUIZ_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace {

constexpr char motifHints[] = "_MOTIF_WM_HINTS";

// Qt asks X window managers to offer resizing and resize handles on any framed window, even one
// of fixed size; a fixed dialog frame offers moving and closing only, with a title and a system
// menu. Written after Qt's own hints and before the window is mapped, when managers read them.
void askForFixedDialogFrame(QWindow *window)
{
#ifdef QUIZ_HAVE_XCB
    xcb_connection_t *connection = window ? x11Connection() : nullptr;
    const xcb_atom_t atom = x11Atom(motifHints);
    if (!connection || atom == XCB_ATOM_NONE)
        return;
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
    // It centres itself on the screen as it is shown; Qt's centring over the window would place
    // it once more before that, one more request to the window manager on the way to the map.
    setAttribute(Qt::WA_Moved);
    // The application's font is the pages'; the message is written in the desktop's own.
    setFont(messageFont());
    // Where the window manager cannot tell the frame ahead, the box's is taken to be the window's.
    if (parent && parent->window()->windowHandle())
        m_frame = parent->window()->windowHandle()->frameMargins();
    // The Enter that confirmed the last page may still be held: its repeats must not close the
    // message before the pupil has read it.
    InputGuard::instance().watch(this);
}

QFont EndMessageBox::messageFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void EndMessageBox::prepareFont(qreal scale)
{
    const QFont font = messageFont();
    const QFontMetrics metrics(font);
    const QString message = QString::fromUtf8(quiz::endMessage.data(), qsizetype(quiz::endMessage.size()));
    // The button's caption as Qt names it, in the language of the program's Qt strings.
    const QString ok = QCoreApplication::translate("QPlatformTheme", "OK");
    QImage canvas((QSizeF(metrics.horizontalAdvance(message) + 1, metrics.height()) * scale).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), canvas.deviceIndependentSize().toSize()), Qt::TextWordWrap, message);
    painter.drawText(0, metrics.ascent(), ok);
}

void EndMessageBox::prepareFrameQuestion()
{
    prepareToAskForFrame({motifHints});
}

void EndMessageBox::prepareFrame()
{
    if (m_prepared)
        return;
    m_prepared = true;
    // Not winId(): that marks the box native, and Qt then makes every widget beside it in the main
    // window native too, a window of its own over the whole page area.
    create();
    askForFixedDialogFrame(windowHandle());
    m_frameAsked = askForFrame(windowHandle());
}

// Sized, but not mapped yet: the box is put where it belongs before the window manager sees it,
// so that it appears there once, framed, and is never moved in view.
void EndMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    prepareFrame(); // done already where the end made the box ahead
    if (const auto frame = m_frameAsked ? answeredFrame(windowHandle()) : std::nullopt)
        m_frame = *frame;
    centreOnScreen(this, m_frame);
}

// Once the window manager has framed the box: a frame other than the one it was placed for (one
// taken from the main window where the manager could not tell it ahead) moves it to the centre,
// once.
void EndMessageBox::moveEvent(QMoveEvent *event)
{
    QMessageBox::moveEvent(event);
    if (m_frameChecked || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    m_frameChecked = true;
    if (frame != m_frame) {
        m_frame = frame;
        centreOnScreen(this, m_frame);
    }
}
