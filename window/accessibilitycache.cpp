/*
 * Announces a fixed list of container widgets to the accessibility bus, so that clients keeping a
 * cache learn of them without asking. describe() starts a round: findBridge() picks out this
 * process among the registry's applications, and describeOne() then asks that client about each
 * widget and sends one AddAccessible signal with the result. All calls are asynchronous, and their
 * replies carry the round they were asked in; a reply from an earlier round than m_round is
 * ignored. On Windows nothing is sent.
 */
#include "accessibilitycache.h"

#include <QWidget>

#ifndef Q_OS_WIN
#include "assistivetechnology.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <memory>
#endif

// The containers are held by QPointer, which turns null when a widget is destroyed, so a widget
// may go away at any moment between a question and its answer.
AccessibilityCache::AccessibilityCache(QObject *parent, QList<QPointer<QWidget>> containers)
    : QObject(parent), m_containers(std::move(containers))
{
}

#ifdef Q_OS_WIN

void AccessibilityCache::describe() {}

#else

namespace {

const QString accessiblePath = QStringLiteral("/org/a11y/atspi/accessible/");
// Built from accessiblePath, which must stay above it: constants in one file are initialised from
// top to bottom.
const QString rootPath = accessiblePath + QStringLiteral("root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// Refers to a connection already opened under this name and opens none itself. Without one the
// result is simply not connected, which describe() tests before it asks anything.
QDBusConnection bus()
{
    return QDBusConnection(AssistiveTechnology::busConnectionName());
}

// Where the bridge puts an object on the bus: the application at the root, the rest by their ids.
QString pathOf(QAccessibleInterface *iface)
{
    if (iface->role() == QAccessible::Application)
        return rootPath;
    return accessiblePath + QString::number(QAccessible::uniqueId(iface));
}

// Writes the pair of bus name and object path as one nested structure; without the begin and end
// calls the two would become separate fields of the item.
void putReference(QDBusArgument &item, const QString &bridge, const QString &path)
{
    item.beginStructure();
    item << bridge << QDBusObjectPath(path);
    item.endStructure();
}

// What the bridge says of the object itself, that only the bridge knows how to put.
struct Answers
{
    QStringList interfaces;
    uint role = 0;
    QList<uint> states;
    // One for each ask() at the end of describeOne(); the two must change together, or the item is
    // sent too early or not at all.
    int pending = 3;
    bool failed = false;
};

// What of a widget its states follow.
struct Look
{
    bool visible, enabled, active;
    explicit Look(const QWidget *widget)
        : visible(widget->isVisible()), enabled(widget->isEnabled()),
          active(widget->isActiveWindow())
    {
    }
    // Compares every field, so a state added to Look is taken into account by itself.
    bool operator==(const Look &) const = default;
};

} // namespace

void AccessibilityCache::describe()
{
    // Raised even when the bus is not connected, so replies still on their way from an earlier
    // call are dropped.
    ++m_round;
    if (bus().isConnected())
        findBridge(0);
}

// The bridge is the program's client of the registry: found among the registry's applications by
// its process.
void AccessibilityCache::findBridge(int attempt)
{
    const int round = m_round;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"), rootPath,
                                       accessibleInterface, QStringLiteral("GetChildren"));
    // Owned by this object, so a watcher still waiting is destroyed along with it.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, round, attempt](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            if (round != m_round)
                return;
            QStringList clients;
            const QDBusMessage reply = w->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                // The reply is an array of name and path pairs. The path is not used, but it has
                // to be read to get past it to the next pair. An error reply leaves the list empty
                // and counts as not found.
                const QDBusArgument array = reply.arguments().constFirst().value<QDBusArgument>();
                array.beginArray();
                while (!array.atEnd()) {
                    QString client;
                    QDBusObjectPath path;
                    array.beginStructure();
                    array >> client >> path;
                    array.endStructure();
                    clients << client;
                }
                array.endArray();
            }
            // Shared by the replies below, which arrive after this function has returned and in no
            // fixed order.
            auto remaining = std::make_shared<qsizetype>(clients.size());
            auto found = std::make_shared<bool>(false);
            const auto notFound = [this, round, attempt] {
                // The bridge registers a moment after the window first shows.
                if (round == m_round && attempt < 8)
                    QTimer::singleShot(250, this, [this, attempt] { findBridge(attempt + 1); });
            };
            // With no clients the loop below asks nothing, so no reply would ever count down to
            // the retry.
            if (clients.isEmpty())
                notFound();
            for (const QString &client : std::as_const(clients)) {
                QDBusMessage pid = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"),
                    QStringLiteral("GetConnectionUnixProcessID"));
                pid << client;
                auto *asked = new QDBusPendingCallWatcher(bus().asyncCall(pid), this);
                connect(
                    asked, &QDBusPendingCallWatcher::finished, this,
                    [this, round, client, remaining, found, notFound](QDBusPendingCallWatcher *a) {
                        a->deleteLater();
                        const QDBusPendingReply<uint> owner = *a;
                        if (round != m_round || *found)
                            return;
                        // A client that has left the bus gives an error and counts as a miss. With
                        // three clients and no match, the third reply brings the count to 0 and
                        // causes a single retry; a match sets `found` and silences the replies
                        // after it.
                        if (owner.isValid() &&
                            owner.value() == QCoreApplication::applicationPid()) {
                            *found = true;
                            describeTo(client);
                        } else if (--*remaining == 0) {
                            notFound();
                        }
                    });
            }
        });
}

// Each container as the cache takes it: where it is, its parent and its place there, its number of
// children, its interfaces, name, role, description and states. Place, count, name and description
// are the bridge's answers from the same interfaces; the rest is asked of the bridge.
void AccessibilityCache::describeTo(const QString &bridge)
{
    for (const QPointer<QWidget> &widget : std::as_const(m_containers))
        describeOne(bridge, widget, 0);
}

void AccessibilityCache::describeOne(const QString &bridge, const QPointer<QWidget> &widget,
                                     int attempt)
{
    const int round = m_round;
    QAccessibleInterface *iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    // The item must name a parent, so a widget that has none yet, or is already gone, is passed
    // over.
    if (!iface || !iface->parent())
        return;
    const QString path = pathOf(iface);
    auto answers = std::make_shared<Answers>();
    // Taken before the questions go out, to be compared once the answers are in.
    const Look look(widget);
    const auto done = [this, round, bridge, widget, path, answers, look, attempt] {
        // Runs after each reply, and the count goes 3, 2, 1, 0, so only the last one gets past
        // this line. A single failed answer drops the whole item rather than sending it half
        // filled.
        if (--answers->pending > 0 || answers->failed || round != m_round || !widget)
            return;
        // Shown, hidden or activated while it was asked (as the window is as it first comes
        // up): asked again, so that the cache never keeps states the bridge no longer gives.
        if (!(Look(widget) == look)) {
            // Attempts run from 0 to 5; if the widget still changed during the sixth, nothing is
            // sent for it. Each attempt starts with fresh Answers.
            if (attempt < 5)
                QTimer::singleShot(100, this, [this, round, bridge, widget, attempt] {
                    if (round == m_round)
                        describeOne(bridge, widget, attempt + 1);
                });
            return;
        }
        // Looked up again instead of keeping the pointer from before the wait, since the interface
        // may have been deleted meanwhile. A different path means the answers belong to another
        // object.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface *parent = iface ? iface->parent() : nullptr;
        if (!parent || pathOf(iface) != path)
            return;
        QDBusArgument item;
        item.beginStructure();
        putReference(item, bridge, path);
        putReference(item, bridge, rootPath);
        putReference(item, bridge, pathOf(parent));
        // Receivers read the fields by position and type, so neither the order nor the int and
        // uint types may change.
        item << int(parent->indexOfChild(iface)) << int(iface->childCount()) << answers->interfaces
             << iface->text(QAccessible::Name) << answers->role
             << iface->text(QAccessible::Description) << answers->states;
        item.endStructure();
        QDBusMessage added = QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/cache"),
                                                        QStringLiteral("org.a11y.atspi.Cache"),
                                                        QStringLiteral("AddAccessible"));
        added << QVariant::fromValue(item);
        bus().send(added);
    };
    // Sends one question to the bridge; `store` unpacks the reply into the shared answers. done()
    // is called after an error too, otherwise the count would never reach zero.
    const auto ask = [this, bridge, path, answers, done](const QString &method, auto store) {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(bridge, path, accessibleInterface, method);
        auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [answers, done, store](QDBusPendingCallWatcher *w) {
                    w->deleteLater();
                    if (w->isError())
                        answers->failed = true;
                    else
                        store(*answers, w->reply());
                    done();
                });
    };
    ask(QStringLiteral("GetInterfaces"), [](Answers &a, const QDBusMessage &reply) {
        // value(0) gives an invalid variant for a reply without arguments, which converts to an
        // empty list instead of reading out of range.
        a.interfaces = reply.arguments().value(0).toStringList();
    });
    ask(QStringLiteral("GetRole"), [](Answers &a, const QDBusMessage &reply) {
        a.role = reply.arguments().value(0).toUInt();
    });
    ask(QStringLiteral("GetState"), [](Answers &a, const QDBusMessage &reply) {
        // Qt turns a string array into a QStringList by itself, but hands over an array of uint
        // still packed, hence the cast.
        a.states = qdbus_cast<QList<uint>>(reply.arguments().value(0));
    });
}

#endif
