#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// A screen reader keeps what it learnt of each object in its accessibility library's cache, but
// Qt's bridge fills none of it: so on every focus change it asks again how many children the
// window, its content and the page have and where each lies among its parent's, a round trip each.
// Those containers never change their children while the quiz runs, so while a screen reader
// listens they are described to it once, as the bridge itself answers about them; the library then
// answers those questions on its own. Nothing else changes: what is said, and the objects' names
// and states, still come from the bridge.
class AccessibilityCache : public QObject
{
    Q_OBJECT

public:
    // `containers`: the objects to describe, each keeping its children in order for as long as it
    // lives.
    AccessibilityCache(QObject *parent, QList<QPointer<QWidget>> containers);

    void describe();

private:
    void findBridge(int attempt);
    void describeTo(const QString &bridge);
    void describeOne(const QString &bridge, const QPointer<QWidget> &widget, int attempt);

    QList<QPointer<QWidget>> m_containers;
    int m_round = 0; // a later description supersedes one still under way
};
