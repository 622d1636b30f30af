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
