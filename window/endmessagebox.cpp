#include "endmessagebox.h"

#include <QGuiApplication>
#include <QScreen>

EndMessageBox::EndMessageBox(const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEscapeButton(QMessageBox::Ok);
    // Until the window manager has framed the box, its frame is guessed from the parent's.
    if (parent)
        m_frameGuess =
            parent->window()->frameGeometry().size() - parent->window()->geometry().size();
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

void EndMessageBox::centre()
{
    if (!isVisible())
        return;
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        frame = m_frameGuess;
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QSize outer = size() + frame;
    const QPoint topLeft(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    if (pos() != topLeft)
        move(topLeft);
}
