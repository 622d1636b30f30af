#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

// Paints `page` and everything on it at once, and returns how many widgets got a paint event
// (each counted once, though a first showing may paint some twice).
// The page's own repaint() would leave out the children that fill their own background (panels,
// radio groups, tick boxes): those are marked dirty first.
inline int repaintWithChildren(QWidget *page)
{
    struct Counter : QObject
    {
        QWidget *root;
        QSet<QObject *> painted;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && (watched == root || root->isAncestorOf(static_cast<QWidget *>(watched))))
                painted.insert(watched);
            return false;
        }
    } counter;
    counter.root = page;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (QWidget *child : page->findChildren<QWidget *>())
        child->update();
    page->repaint();
    QCoreApplication::instance()->removeEventFilter(&counter);
    return int(counter.painted.size());
}

// What repaintWithChildren must reach: the page and every widget shown on it.
inline int shownWidgets(QWidget *page)
{
    int shown = 1;
    for (QWidget *child : page->findChildren<QWidget *>())
        shown += child->isVisible() ? 1 : 0;
    return shown;
}
