#pragma once

#include <QList>
#include <QObject>
#include <QPointF>

class QKeyEvent;
class QMouseEvent;
class QWidget;

// Input a pupil gives without meaning to, which would confirm pages nobody chose: the repeats of
// a held Enter (the first press confirms the page in front, each repeat the next one), and the
// second click of a double click on a confirm button (the next page's button comes to the same
// place). Neither depends on how fast the program runs: a repeat is told by the order of presses
// and releases, a double click by the times the window system gave the clicks.
class InputGuard : public QObject
{
public:
    // How the window system sends a held key.
    enum class Repeats {
        // Presses alone, and a release only when the key goes up: X once asked for it.
        PressesOnly,
        // Or a release and a press for each repeat, which Qt marks as repeated.
        MarkedPairs,
    };

    explicit InputGuard(Repeats repeats, QObject *parent = nullptr);
    // The program's guard, which asks X for presses alone.
    static InputGuard &instance();

    // Drops a held Enter's repeats in this window before any of its controls sees them.
    void watch(QWidget *window);
    // A member of a window that watches it.
    struct Watch
    {
        explicit Watch(QWidget *window) { instance().watch(window); }
    };

    // Notes a key event; true for a press that repeats a key held down.
    bool isRepeat(const QKeyEvent *event);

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

    Repeats m_repeats;
    QList<int> m_held; // keys pressed and not yet released
    QList<QObject *> m_windows;
    Press m_lastPress;
    Press m_confirmingPress;
};
