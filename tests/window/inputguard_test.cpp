// The guards against input a pupil gives without meaning to: a held Enter confirms one page and
// leaves the end message up, a double click on a confirm button confirms one page, and separate
// presses and clicks each count, however close together. Every event carries the time the test
// gives it, so a held key or a double click is one because the test says so.
#include "quizwindow.h"

#include "inputguard.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// One key event: press or release, milliseconds by the window system's clock, marked by Qt as
// repeated or not.
struct Key
{
    bool press;
    int ms;
    bool marked = false;
};
using Keys = QList<Key>;

constexpr bool press = true, release = false, marked = true;

void send(QWindow *window, const Key &key)
{
    sendKey(window, key.press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return,
            Qt::NoModifier, QStringLiteral("\r"), quint64(key.ms), key.marked);
}

int lockedPages(const QuizWindow &window)
{
    int locked = 0;
    for (int page = 1; page <= 10; ++page)
        locked += window.sheet(page)->isEnabled() ? 0 : 1;
    return locked;
}

// A left button going down or up as the window system gives it to a window, at a time the test
// chooses (QTest's own clock, which Qt then uses to tell a double click).
void sendMouse(QWindow *window, bool down, QPoint where, int ms)
{
    QTest::lastMouseTimestamp = ms - 1; // each event moves it on by a millisecond
    if (down)
        QTest::mousePress(window, Qt::LeftButton, {}, where, 1);
    else
        QTest::mouseRelease(window, Qt::LeftButton, {}, where, 1);
}

} // namespace

Q_DECLARE_METATYPE(Keys)

class InputGuardTest : public QObject
{
    Q_OBJECT

private slots:
    // On X, once asked for a held key's repeats as presses alone: which presses the guard drops,
    // from X's own key events (Return is key 36 here, a letter 38).
    void xRepeatsOfAHeldEnter_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<bool>>("dropped"); // for each press
        QTest::newRow("held") << Keys{{press, 1000}, {press, 1660}, {press, 1700}, {release, 1730}} << 36
                              << QList<bool>{false, true, true};
        QTest::newRow("let go and pressed again at one moment")
            << Keys{{press, 1000}, {release, 1050}, {press, 1050}, {release, 1100}, {press, 1100}, {release, 1150}}
            << 36 << QList<bool>{false, false, false};
        QTest::newRow("separate presses within one moment")
            << Keys{{press, 1000}, {release, 1000}, {press, 1000}, {release, 1000}} << 36
            << QList<bool>{false, false};
        QTest::newRow("held, let go, held again")
            << Keys{{press, 1000}, {press, 1660}, {release, 1700}, {press, 1700}, {press, 2360}, {release, 2400}}
            << 36 << QList<bool>{false, true, false, true};
        QTest::newRow("a held letter repeats as it should")
            << Keys{{press, 1000}, {press, 1660}, {press, 1700}, {release, 1730}} << 38
            << QList<bool>{false, false, false};
    }

    void xRepeatsOfAHeldEnter()
    {
#if __has_include(<xcb/xproto.h>)
        QFETCH(Keys, keys);
        QFETCH(int, code);
        QFETCH(QList<bool>, dropped);
        InputGuard guard;
        guard.followX({36});
        QList<bool> found;
        for (const Key &key : keys) {
            xcb_key_press_event_t event{};
            event.response_type = key.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
            event.detail = xcb_keycode_t(code);
            event.time = xcb_timestamp_t(key.ms);
            const bool drop = guard.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
            if (key.press)
                found << drop;
            else
                QVERIFY(!drop);
        }
        QCOMPARE(found, dropped);
#else
        QSKIP("no X headers here");
#endif
    }

    // Coming back from another program, the guard takes from X which keys are down: Enter let go
    // there presses again here, Enter still held repeats.
    void xKeysDownOnComingBack()
    {
#if __has_include(<xcb/xproto.h>)
        InputGuard guard;
        guard.followX({36});
        xcb_key_press_event_t event{};
        event.response_type = XCB_KEY_PRESS;
        event.detail = 36;
        QVERIFY(!guard.nativeEventFilter("xcb_generic_event_t", &event, nullptr));
        guard.keysDown({});
        QVERIFY(!guard.nativeEventFilter("xcb_generic_event_t", &event, nullptr));
        guard.keysDown({36});
        QVERIFY(guard.nativeEventFilter("xcb_generic_event_t", &event, nullptr));
#else
        QSKIP("no X headers here");
#endif
    }

    // Windows marks a repeat in the key's message, bit 30 (the key was down before); the keypad's
    // Enter is Return with the extended-key bit 24.
    void windowsRepeatsOfAHeldEnter_data()
    {
        QTest::addColumn<uint>("message");
        QTest::addColumn<quint64>("key");
        QTest::addColumn<qint64>("flags");
        QTest::addColumn<bool>("dropped");
        const qint64 wasDown = qint64(1) << 30, extended = qint64(1) << 24;
        QTest::newRow("Return pressed") << 0x100u << quint64(0x0d) << qint64(1) << false;
        QTest::newRow("Return repeated") << 0x100u << quint64(0x0d) << (wasDown | 1) << true;
        QTest::newRow("keypad Enter repeated") << 0x100u << quint64(0x0d) << (wasDown | extended | 1) << true;
        QTest::newRow("Return let go") << 0x101u << quint64(0x0d) << (wasDown | (qint64(1) << 31) | 1) << false;
        QTest::newRow("a held letter repeats") << 0x100u << quint64('A') << (wasDown | 1) << false;
        QTest::newRow("a held Space repeats") << 0x100u << quint64(0x20) << (wasDown | 1) << false;
    }

    void windowsRepeatsOfAHeldEnter()
    {
#ifdef Q_OS_WIN
        QFETCH(uint, message);
        QFETCH(quint64, key);
        QFETCH(qint64, flags);
        QFETCH(bool, dropped);
        MSG msg{};
        msg.message = message;
        msg.wParam = WPARAM(key);
        msg.lParam = LPARAM(flags);
        InputGuard guard;
        QVERIFY(!guard.nativeEventFilter("windows_generic_MSG", &msg, nullptr)); // not asked to follow
        guard.followWindows();
        QCOMPARE(guard.nativeEventFilter("windows_generic_MSG", &msg, nullptr), dropped);
#else
        QSKIP("Windows only");
#endif
    }

    // Enter as the window system gives it to the window where Qt marks a held key's repeats
    // (Wayland; X without its presses alone): how many pages it confirms from the start.
    void heldEnterConfirmsOnePage_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<int>("confirmed");
        QTest::newRow("one press") << Keys{{press, 1000}, {release, 1080}} << 1;
        QTest::newRow("held")
            << Keys{{press, 1000}, {release, 1660, marked}, {press, 1660, marked}, {release, 1700, marked},
                    {press, 1700, marked}, {release, 1790}} << 1;
        QTest::newRow("three separate presses")
            << Keys{{press, 1000}, {release, 1030}, {press, 1060}, {release, 1090}, {press, 1120}, {release, 1150}}
            << 3;
        QTest::newRow("separate presses, each let go at the moment of the next")
            << Keys{{press, 1000}, {release, 1050}, {press, 1050}, {release, 1100}, {press, 1100},
                    {release, 1150}, {press, 1150}, {release, 1200}, {press, 1200}, {release, 1250}} << 5;
        QTest::newRow("separate presses, each within one moment")
            << Keys{{press, 1000}, {release, 1000}, {press, 1000}, {release, 1000}} << 2;
        QTest::newRow("held, then pressed again")
            << Keys{{press, 1000}, {release, 1660, marked}, {press, 1660, marked}, {release, 1740},
                    {press, 1900}, {release, 1950}} << 2;
        QTest::newRow("no clock at all, as after a screen reader's bridge")
            << Keys{{press, 0}, {release, 0, marked}, {press, 0, marked}, {release, 0}, {press, 0}, {release, 0}}
            << 2;
    }

    void heldEnterConfirmsOnePage()
    {
        QFETCH(Keys, keys);
        QFETCH(int, confirmed);
        QuizWindow window;
        window.pages()->setFocus();
        for (const Key &key : keys)
            send(window.form.windowHandle(), key);
        QCOMPARE(lockedPages(window), confirmed);
        QCOMPARE(window.pages()->currentIndex(), confirmed);
    }

    // An Enter held on page 10 confirms it; its repeats leave the end message up until a new
    // press closes it.
    void endMessageOutlastsAHeldEnter_data()
    {
        QTest::addColumn<Keys>("whileUp"); // after the press at 1000 that confirms page 10
        QTest::addColumn<int>("closingPress"); // index in whileUp of the press that closes it, or -1
        QTest::newRow("held, then let go")
            << Keys{{release, 1660, marked}, {press, 1660, marked}, {release, 1700, marked},
                    {press, 1700, marked}, {release, 1760}} << -1;
        QTest::newRow("held, let go, pressed again")
            << Keys{{release, 1660, marked}, {press, 1660, marked}, {release, 1760}, {press, 2100}, {release, 2150}}
            << 3;
        QTest::newRow("let go and pressed again at one moment")
            << Keys{{release, 1050}, {press, 1050}, {release, 1100}} << 1;
    }

    void endMessageOutlastsAHeldEnter()
    {
        QFETCH(Keys, whileUp);
        QFETCH(int, closingPress);
        QuizWindow window;
        window.pages()->setCurrentIndex(9);
        window.pages()->setFocus();
        QList<bool> upAfter; // whether the message was still up after each event
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            shown = box && box->isVisible();
            if (!shown)
                return;
            QPointer<QMessageBox> alive(box);
            for (const Key &key : whileUp) {
                send(box->windowHandle(), key);
                upAfter << (alive && alive->isVisible());
                if (!upAfter.last())
                    break;
            }
            if (alive && alive->isVisible())
                alive->done(0); // so the test goes on
        });
        send(window.form.windowHandle(), {press, 1000});
        QVERIFY2(shown, "confirming page 10 shows the end message");
        QVERIFY(!window.sheet(10)->isEnabled());
        QList<bool> expected;
        for (int i = 0; i < whileUp.size() && (expected.isEmpty() || expected.last()); ++i)
            expected << (i != closingPress);
        QCOMPARE(upAfter, expected);
    }

    // Clicks on page 2's confirm button, or on the tab row's empty end, at the test's times.
    void doubleClickConfirmsOnePage_data()
    {
        QTest::addColumn<QList<int>>("clicks"); // press times
        QTest::addColumn<QList<bool>>("onButton");
        QTest::addColumn<int>("confirmed");
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::newRow("one click") << QList<int>{1000} << QList<bool>{true} << 1;
        QTest::newRow("double click") << QList<int>{1000, 1150} << QList<bool>{true, true} << 1;
        QTest::newRow("two clicks just too far apart for a double click")
            << QList<int>{1000, 1000 + interval} << QList<bool>{true, true} << 2;
        QTest::newRow("a click elsewhere between two confirms")
            << QList<int>{1000, 1100, 1200} << QList<bool>{true, false, true} << 2;
        QTest::newRow("double click, then a click") << QList<int>{1000, 1150, 1900}
                                                     << QList<bool>{true, true, true} << 2;
    }

    void doubleClickConfirmsOnePage()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<bool>, onButton);
        QFETCH(int, confirmed);
        QuizWindow window;
        window.pages()->setCurrentIndex(1);
        QWindow *target = window.form.windowHandle();
        auto *button = window.get<QPushButton>(QStringLiteral("BitBtn2"));
        const QPoint onIt = button->mapTo(&window.form, button->rect().center());
        const QPoint elsewhere = window.tabRow()->mapTo(&window.form, QPoint(window.tabRow()->width() - 2, 2));
        for (int i = 0; i < clicks.size(); ++i) {
            const QPoint where = onButton[i] ? onIt : elsewhere;
            sendMouse(target, true, where, clicks[i]);
            sendMouse(target, false, where, clicks[i] + 40);
        }
        QCOMPARE(lockedPages(window), confirmed);
        QCOMPARE(window.pages()->currentIndex(), 1 + confirmed);
    }

    // After a confirm by Enter, a double click on the next page's button confirms that page once.
    void doubleClickAfterEnter()
    {
        QuizWindow window;
        QWindow *target = window.form.windowHandle();
        window.pages()->setFocus();
        send(target, {press, 1000});
        send(target, {release, 1050});
        auto *button = window.get<QPushButton>(QStringLiteral("BitBtn2"));
        const QPoint onIt = button->mapTo(&window.form, button->rect().center());
        for (int ms : {1100, 1250}) {
            sendMouse(target, true, onIt, ms);
            sendMouse(target, false, onIt, ms + 40);
        }
        QCOMPARE(lockedPages(window), 2);
        QCOMPARE(window.pages()->currentIndex(), 2);
    }
};

QUIZ_TEST_MAIN(InputGuardTest)
#include "inputguard_test.moc"
