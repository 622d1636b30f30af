#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointF>

class QKeyEvent;
class QMouseEvent;
class QWidget;

// Input a pupil gives without meaning to, which would confirm pages nobody chose: the repeats of
// a held Enter (the first press confirms the page in front, each repeat the next one, and then
// closes the end message unread), and the second click of a double click on a confirm button (the
// next page's button comes to the same place). Neither depends on how fast the program runs: a
// repeat is told by the order of X's presses and releases (or by the mark the window system gives
// it), a double click by the times the window system gave the clicks.
class InputGuard : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit InputGuard(QObject *parent = nullptr);
    // The program's guard.
    static InputGuard &instance();

    // Drops a held Enter's repeats in this window before any of its controls sees them.
    void watch(QWidget *window);
    // A member of a window that watches it.
    struct Watch
    {
        explicit Watch(QWidget *window) { instance().watch(window); }
    };

    // X, once asked, sends a held key's repeats as presses alone, and a release only when the key
    // goes up: a press of a key that is down already repeats it. From then on the guard follows
    // X's own key events, which also reach a window the end message blocks, and drops the
    // repeats of these keys (X key codes). Without it, Qt's mark of a repeated press decides.
    void followX(const QList<quint8> &enterKeys);
    // On Windows the guard drops each WM_KEYDOWN of Return or the keypad's Enter that Windows
    // marks as a repeat, before Qt sees it.
    void followWindows();
    // The keys X says are down now.
    void keysDown(const QList<quint8> &keys);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // For a left press on a confirm button: true for the second click of a double click whose
    // first click confirmed a page; notes the press otherwise.
    bool isSecondClickOfConfirm(const QMouseEvent *press);
    // A confirm button was clicked: by a mouse click whose press was noted last, or by a key.
    void confirmed(bool byMouse);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press
    {
        quint64 time = 0;
        QPointF where;
        bool valid = false;
    };

    bool m_followingX = false;
    bool m_followingWindows = false;
    QList<quint8> m_enterKeys;
    QList<quint8> m_down; // X key codes pressed and not yet released
    QList<QObject *> m_windows;
    Press m_lastPress;
    Press m_confirmingPress;
};
