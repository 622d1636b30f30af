#pragma once

#include <QObject>

namespace quiz {
class AnswerKey;
}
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

    // A page was scored and is about to be locked: said before its controls report the change,
    // so that it is heard first.
    void accepted(int page);
    // The page is locked and the next one is in front.
    void movedOn(int page);
    // The last page was scored; `verdict` is empty for a total that has none.
    void ending(const QString &verdict);
    // The end message was closed.
    void ended();

private:
    void follow(bool listening);
    void describePages();
    void orderPictures();
    QString answered(int page) const;
    QWidget *page(int number) const;
    bool listening() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_form;
    const quiz::AnswerKey &m_key;
    QTabWidget *m_pages;
    QWidget *m_verdict;
    QWidget *m_rules;
    Announcement *m_announcement;
};
