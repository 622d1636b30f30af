#pragma once

#include "classiclook.h"
#include "form1.h"
#include "score.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// A fresh quiz window with a score of its own, shown and active as the pupil would find it.
struct QuizWindow
{
    quiz::Score score;
    TForm1 form{score};

    QuizWindow()
    {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the quiz window did not become active");
    }

    template<typename T = QWidget>
    T *get(const QString &name) const
    {
        T *widget = form.findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

    QTabWidget *pages() const { return get<QTabWidget>(QStringLiteral("PageControl1")); }
    QWidget *sheet(int page) const { return get(QStringLiteral("TabSheet%1").arg(page)); }
    QWidget *tabRow() const { return pages()->tabBar(); }
};

// QTest::keyClicks cannot type Cyrillic; a key event per character can.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A key event as the window system gives it to a window, at a time the test chooses, and what it
// sets off: what the input guard makes of it never depends on how fast the test runs.
inline void sendKey(QWindow *window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                    const QString &text, quint64 time, bool autoRepeat = false)
{
    if (type == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(window, ulong(time), key, modifiers, text, autoRepeat))
        return;
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    QCoreApplication::processEvents();
}

// A key pressed and let go, with its modifiers around it as QTest::keyClick sends them; `time`
// moves on by a millisecond for each event.
inline void clickKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text,
                     quint64 &time)
{
    static const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers down;
    for (const auto &[modifier, modifierKey] : modifierKeys) {
        if (modifiers & modifier) {
            sendKey(window, QEvent::KeyPress, modifierKey, down, QString(), ++time);
            down |= modifier;
        }
    }
    QPointer<QWindow> alive(window);
    sendKey(window, QEvent::KeyPress, key, modifiers, text, ++time);
    if (alive)
        sendKey(window, QEvent::KeyRelease, key, modifiers, text, ++time);
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys) && alive; ++it) {
        if (modifiers & it->first)
            sendKey(window, QEvent::KeyRelease, it->second, down, QString(), ++time);
    }
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target)
        qFatal("no active window to take the key");
    QTest::keyClick(target, key, modifiers);
}

#define QUIZ_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        setUpClassicLook(app);                                                                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
