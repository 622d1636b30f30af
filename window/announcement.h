#pragma once

#include <QWidget>

// Something a screen reader says on its own, when nothing the pupil moved to says it: that a page
// was accepted, which page came to the front, the verdict. Never shown: it is heard, not seen.
class Announcement : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget *parent);

    void say(const QString &text);
    QString text() const { return m_text; }

signals:
    void spoken(const QString &text);

private:
    QString m_text;
};
