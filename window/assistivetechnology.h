#pragma once

#include <QObject>
#include <QStringList>

class QDBusMessage;
class QDBusServiceWatcher;

// Whether a screen reader is listening now: a client of the desktop's accessibility bus that
// takes the keys before programs do and follows the focus, as Orca does. It is asked of the bus's
// registry, which forgets a client as it goes, never of the desktop's setting, which outlives the
// screen reader. A program that merely reads the accessibility tree or watches its events (a
// test, an inspector) takes no keys, and does not count. On Windows, which has no such bus, it is
// the system's screen-reader flag, which a screen reader raises while it runs.
class AssistiveTechnology : public QObject
{
    Q_OBJECT

public:
    static AssistiveTechnology *instance();
    bool isActive() const { return m_active; }
    void setActive(bool active); // what the registry reported; tests set it too
    // The program's own connection to the accessibility bus, by its name (not on Windows).
    static QString busConnectionName();

signals:
    void activeChanged(bool active);

private:
    AssistiveTechnology();
    void findBus();
    void joinBus(const QString &address);
    void ask();
    void answered();

private slots:
    void listenersChanged();

private:
    bool m_joined = false;                      // the accessibility bus, on a connection of our own
    QDBusServiceWatcher *m_listeners = nullptr; // the screen readers' names, to see them go
    int m_pending = 0;                          // questions to the registry not answered yet
    bool m_again = false;                       // the listeners changed while they were asked
    QStringList m_followers;                    // clients following the focus, by the last answer
    QStringList m_typists;                      // clients taking the keys
    bool m_active = false;
};
