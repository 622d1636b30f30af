#pragma once

#include <QPointer>
#include <QTabWidget>

// The page area. It takes the pages' font as it is made, so that the hundred controls on the
// pages are created in it rather than changed to it afterwards.
//
// Focus follows the classic tab control rather than Qt's: a click on a tab focuses the tab row,
// and a page brought to the front while the focus was on the page left behind hands the focus to
// its first control in tab order (the tab row, when the new page is locked), never to whatever
// had it last time.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    // The first control of `page` that Tab would reach, or nullptr.
    static QWidget *firstFocusable(QWidget *page);

private:
    void trackFocus(QWidget *now);
    void pageChanged();

    QPointer<QWidget> m_page; // the page in front when the focus was last tracked
    QPointer<QWidget> m_focus;
};
