#pragma once

#include <QObject>

// Whether the desktop says assistive technology, such as a screen reader, is in use. A program
// that merely reads the accessibility tree (a test, an inspector) does not count: only what the
// desktop's accessibility bus reports.
class AssistiveTechnology : public QObject
{
    Q_OBJECT

public:
    static AssistiveTechnology *instance();
    bool isActive() const { return m_active; }
    void setActive(bool active); // what the desktop reported; tests set it too

signals:
    void activeChanged(bool active);

private:
    AssistiveTechnology();
    void ask();

private slots:
    void statusChanged(const QString &interface, const QVariantMap &changed, const QStringList &);

private:

    bool m_active = false;
    bool m_enabled = false;
    bool m_screenReader = false;
};
