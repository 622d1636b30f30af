/*
 * Prints a timed line to stderr for key, mouse, window and focus changes. One InputTrace,
 * installed as an event filter on the application, sees events before their targets do, while
 * focus changes reach it by a signal; both routes build their text with nameOf and hand it to
 * write. An event that Qt offers to several receivers in turn, such as a key press passed to the
 * window and then to the focus widget, gives a line for each.
 */
#include "inputtrace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace {

class InputTrace : public QObject
{
public:
    explicit InputTrace(QObject *parent) : QObject(parent) { m_clock.start(); }

    // Gives the class name, then a colon and the object name if one is set, as in
    // "QLineEdit:answer"; null gives "-".
    static QString nameOf(const QObject *object)
    {
        if (!object)
            return QStringLiteral("-");
        const QString name = object->objectName();
        return QString::fromLatin1(object->metaObject()->className()) +
               (name.isEmpty() ? QString() : QLatin1Char(':') + name);
    }

    void write(const QString &line) const
    {
        // Nanoseconds become milliseconds since construction: 1234567 prints as 1.235.
        std::fprintf(stderr, "TRACE %8.3f %s\n", m_clock.nsecsElapsed() / 1e6, qPrintable(line));
        // Flushed before the target gets the event, so after a hang the last line is already out.
        std::fflush(stderr);
    }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            write(QStringLiteral("%1 %2 key %3 text '%4' scan %5 time %6 repeat %7 spontaneous %8 focus %9")
                      .arg(event->type() == QEvent::KeyPress ? QStringLiteral("press") : QStringLiteral("release"),
                           nameOf(target))
                      .arg(key->key())
                      .arg(key->text())
                      .arg(key->nativeScanCode())
                      .arg(key->timestamp())
                      .arg(key->isAutoRepeat())
                      .arg(event->spontaneous())
                      .arg(nameOf(QApplication::focusWidget())));
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The type prints as Qt's number: 2 press, 3 release, 4 double click.
            write(QStringLiteral("mouse %1 %2 at %3,%4 global %5,%6 time %7")
                      .arg(int(event->type()))
                      .arg(nameOf(target))
                      .arg(mouse->position().x())
                      .arg(mouse->position().y())
                      .arg(mouse->globalPosition().x())
                      .arg(mouse->globalPosition().y())
                      .arg(mouse->timestamp()));
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
            // The type test must come first, as the cast is only valid for widgets; isWindow
            // leaves out child widgets moved by layouts.
            if (target->isWidgetType() && static_cast<QWidget *>(target)->isWindow())
                write(QStringLiteral("window %1 %2 %3")
                          .arg(nameOf(target), event->type() == QEvent::Move ? QStringLiteral("moved") : QStringLiteral("resized"))
                          .arg(QStringLiteral("%1,%2 %3x%4")
                                   .arg(static_cast<QWidget *>(target)->x())
                                   .arg(static_cast<QWidget *>(target)->y())
                                   .arg(static_cast<QWidget *>(target)->width())
                                   .arg(static_cast<QWidget *>(target)->height())));
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (target->isWidgetType())
                write(QStringLiteral("window %1 %2").arg(nameOf(target),
                      event->type() == QEvent::WindowActivate ? QStringLiteral("activated") : QStringLiteral("deactivated")));
            break;
        default:
            break;
        }
        // True would stop the event here and change the behaviour being traced.
        return false;
    }

private:
    QElapsedTimer m_clock;
};

} // namespace

// Call it once: a second call adds another filter and doubles the lines.
void installInputTrace(QApplication &app)
{
    auto *trace = new InputTrace(&app);
    app.installEventFilter(trace);
    // Either pointer is null when focus comes from or goes to no widget.
    QObject::connect(&app, &QApplication::focusChanged, trace, [trace](QWidget *old, QWidget *now) {
        trace->write(QStringLiteral("focus %1 -> %2").arg(InputTrace::nameOf(old), InputTrace::nameOf(now)));
    });
}
