#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

namespace quiz {
class AnswerKey;
}
class AccessibilityCache;
class Announcement;
class QTabWidget;

// What a pupil with a screen reader hears and reaches beyond what the window shows: the pages
// named by their questions, the pictures in reading order and marked when they have the focus,
// locked pages named with their answers, and what a confirm and the end do. It changes the
// controls only while a screen reader listens; otherwise the quiz is the one the pupil sees.
// The form calls it at the moments that matter.
class ScreenReader : public QObject
{
    Q_OBJECT

public:
    ScreenReader(QWidget *form, const quiz::AnswerKey &key);

    // A page was scored: said at once, and `lock` (which locks the page and brings the next one
    // to the front) follows once a screen reader has had the moment to say it.
    void accepted(int page, const std::function<void()> &lock);
    // The page is locked and the next one is in front.
    void movedOn(int page);
    // The last page was scored, `verdict` empty for a total that has none; the same.
    void ending(const QString &verdict, const std::function<void()> &end);
    // The end message was closed.
    void ended();

private:
    void follow(bool listening);
    void describePages();
    void orderPictures();
    QString answered(int page) const;
    QWidget *page(int number) const;
    QList<QPointer<QWidget>> containers() const;
    bool listening() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void afterSaying(const std::function<void()> &then);

    QWidget *m_form;
    const quiz::AnswerKey &m_key;
    QTabWidget *m_pages;
    QWidget *m_verdict;
    QWidget *m_rules;
    Announcement *m_announcement;
    AccessibilityCache *m_cache;
    QHash<int, QString> m_answers; // what was answered on a page, as it was scored
};
