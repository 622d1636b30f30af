#include "assistivetechnology.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

namespace {

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

AssistiveTechnology *AssistiveTechnology::instance()
{
    static AssistiveTechnology *const watcher = new AssistiveTechnology;
    return watcher;
}

AssistiveTechnology::AssistiveTechnology() : QObject(qApp)
{
    // Only a desktop has an accessibility bus; asking elsewhere would start the D-Bus thread for
    // nothing.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(busService, busPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                SLOT(statusChanged(QString, QVariantMap, QStringList)));
    ask();
}

void AssistiveTechnology::ask()
{
    // Asked without waiting, so that start-up does not wait on the bus.
    QDBusMessage call = QDBusMessage::createMethodCall(busService, busPath, propertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << statusInterface;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isValid())
            statusChanged(statusInterface, reply.value(), {});
        w->deleteLater();
    });
}

void AssistiveTechnology::statusChanged(const QString &interface, const QVariantMap &changed,
                                        const QStringList &)
{
    if (interface != statusInterface)
        return;
    if (const auto it = changed.constFind(QStringLiteral("IsEnabled")); it != changed.constEnd())
        m_enabled = it->toBool();
    if (const auto it = changed.constFind(QStringLiteral("ScreenReaderEnabled"));
        it != changed.constEnd())
        m_screenReader = it->toBool();
    setActive(m_enabled || m_screenReader);
}

void AssistiveTechnology::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
}
