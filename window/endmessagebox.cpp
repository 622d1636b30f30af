#include "endmessagebox.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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
}

void EndMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // sizes the box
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
