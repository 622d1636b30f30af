#pragma once

#include <QApplication>
#include <QEvent>
#include <QTabWidget>
#include <QWidget>

#include <cstdio>
#include <ctime>

#include "callgrindmarks.h"

// Ends the program as soon as the first frame of `window` has been painted and flushed, writing
// the moment (CLOCK_MONOTONIC, ns) to stdout so the harness can subtract its own start time.
// Under callgrind the counts so far are dumped there too, so that the first dump holds the
// instructions to the first frame. With `allPages`, every page is brought to the front and painted first, so that the process's
// peak memory includes all of them.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, QTabWidget *pages, bool allPages)
        : m_window(window), m_pages(pages), m_allPages(allPages)
    {
        // The window itself may be wholly covered by opaque children and get no paint event.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_seen = true;
            // queued, so that the whole frame is painted and flushed first
            QMetaObject::invokeMethod(this, &FirstPaint::painted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void painted()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        CALLGRIND_DUMP_STATS_AT("first frame");
        if (m_allPages) {
            for (int page = 0; page < m_pages->count(); ++page) {
                m_pages->setCurrentIndex(page);
                m_window->repaint();
            }
        }
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget *m_window;
    QTabWidget *m_pages;
    bool m_allPages;
    bool m_seen = false;
};

inline bool wantsAllPages(int argc, char *argv[])
{
    return argc > 1 && QByteArray(argv[1]) == "--all-pages";
}
