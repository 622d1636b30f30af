#include "assistivetechnology.h"

#include <QGuiApplication>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <windows.h>
#else
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#endif

namespace {

#ifdef Q_OS_WIN
// Windows screen readers (Narrator, NVDA, JAWS) raise the system's screen-reader flag while they
// run and lower it as they end; every change is broadcast to the top-level windows.
class ScreenReaderFlag : public QAbstractNativeEventFilter
{
public:
    explicit ScreenReaderFlag(AssistiveTechnology *watcher) : m_watcher(watcher) {}
    static bool raised()
    {
        BOOL on = FALSE;
        return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
    }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE &&
            msg->wParam == SPI_SETSCREENREADER)
            m_watcher->setActive(raised());
        return false;
    }

private:
    AssistiveTechnology *const m_watcher;
};
#else

const QString launcher = QStringLiteral("org.a11y.Bus");
const QString registry = QStringLiteral("org.a11y.atspi.Registry");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString controllerPath = QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");
const QString controller = QStringLiteral("org.a11y.atspi.DeviceEventController");
const QString connectionName = QStringLiteral("quiz-assistive-technology");

// The registry names events as "Focus:" or "Object:StateChanged:Focused"; a client that registered
// a shorter name ("Object:", or nothing at all) gets everything under it.
bool followsFocus(QString event)
{
    while (event.endsWith(QLatin1Char(':')))
        event.chop(1);
    for (const QLatin1String focus :
         {QLatin1String("Focus"), QLatin1String("Object:StateChanged:Focused")}) {
        if (focus.startsWith(event, Qt::CaseInsensitive) &&
            (event.size() == focus.size() || event.isEmpty() || focus.at(event.size()) == ':'))
            return true;
    }
    return false;
}

// The first two fields of each structure of an array in a reply: a client's bus name, and what it
// listens for (an event's name, or a listener's path).
QList<std::pair<QString, QString>> entries(const QDBusMessage &reply)
{
    QList<std::pair<QString, QString>> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return found;
    const QDBusArgument array = reply.arguments().constFirst().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        std::pair<QString, QString> entry;
        array.beginStructure();
        array >> entry.first >> entry.second; // the rest of a keystroke listener is left unread
        array.endStructure();
        found << entry;
    }
    array.endArray();
    return found;
}
#endif

} // namespace

AssistiveTechnology *AssistiveTechnology::instance()
{
    static AssistiveTechnology *const watcher = new AssistiveTechnology;
    return watcher;
}

AssistiveTechnology::AssistiveTechnology() : QObject(qApp)
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    static ScreenReaderFlag flag(this);
    qApp->installNativeEventFilter(&flag);
    listenersChanged();
}

void AssistiveTechnology::listenersChanged()
{
    setActive(ScreenReaderFlag::raised());
}
#else
    // Only a desktop has an accessibility bus; asking elsewhere would start the D-Bus thread for
    // nothing.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
        return;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return;
    // A screen reader started after the program starts the accessibility bus if nothing had.
    auto *appears =
        new QDBusServiceWatcher(launcher, session, QDBusServiceWatcher::WatchForRegistration, this);
    connect(appears, &QDBusServiceWatcher::serviceRegistered, this, &AssistiveTechnology::findBus);
    findBus();
}

// Asked without waiting, so that start-up does not wait on the bus; nor is the bus started here.
void AssistiveTechnology::findBus()
{
    if (m_joined)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(launcher, QStringLiteral("/org/a11y/bus"),
                                                       launcher, QStringLiteral("GetAddress"));
    call.setAutoStartService(false);
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QString> reply = *w;
        if (reply.isValid())
            joinBus(reply.value());
        w->deleteLater();
    });
}

void AssistiveTechnology::joinBus(const QString &address)
{
    if (address.isEmpty() || m_joined)
        return;
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(connectionName);
        return;
    }
    m_joined = true;
    for (const char *signal : {"EventListenerRegistered", "EventListenerDeregistered"})
        bus.connect(registry, registryPath, registry, QLatin1String(signal), this,
                    SLOT(listenersChanged()));
    for (const char *signal : {"KeystrokeListenerRegistered", "KeystrokeListenerDeregistered"})
        bus.connect(registry, controllerPath, QStringLiteral("org.a11y.atspi.DeviceEventListener"),
                    QLatin1String(signal), this, SLOT(listenersChanged()));
    m_listeners = new QDBusServiceWatcher(this);
    m_listeners->setConnection(bus);
    m_listeners->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_listeners, &QDBusServiceWatcher::serviceUnregistered, this,
            &AssistiveTechnology::listenersChanged);
    ask();
}

// A screen reader registers hundreds of listeners as it starts: they are asked about once for all
// that came while the last question was out.
void AssistiveTechnology::listenersChanged()
{
    if (m_pending > 0) {
        m_again = true;
        return;
    }
    ask();
}

void AssistiveTechnology::ask()
{
    m_again = false;
    m_pending = 2;
    const auto question = [this](const QString &path, const QString &interface,
                                 const QString &method, QStringList AssistiveTechnology::*into) {
        const QDBusMessage call = QDBusMessage::createMethodCall(registry, path, interface, method);
        auto *watcher =
            new QDBusPendingCallWatcher(QDBusConnection(connectionName).asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, into](QDBusPendingCallWatcher *w) {
                    QStringList names;
                    for (const auto &[client, what] : entries(w->reply())) {
                        if (into == &AssistiveTechnology::m_typists || followsFocus(what))
                            names << client;
                    }
                    this->*into = names;
                    w->deleteLater();
                    if (--m_pending == 0)
                        answered();
                });
    };
    question(registryPath, registry, QStringLiteral("GetRegisteredEvents"),
             &AssistiveTechnology::m_followers);
    question(controllerPath, controller, QStringLiteral("GetKeystrokeListeners"),
             &AssistiveTechnology::m_typists);
}

QString AssistiveTechnology::busConnectionName()
{
    return connectionName;
}

void AssistiveTechnology::answered()
{
    QStringList readers;
    for (const QString &client : std::as_const(m_typists)) {
        if (m_followers.contains(client) && !readers.contains(client))
            readers << client;
    }
    // A screen reader that ends without a word is seen going by its name.
    m_listeners->setWatchedServices(readers);
    setActive(!readers.isEmpty());
    if (m_again)
        ask();
}

#endif

void AssistiveTechnology::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
}
