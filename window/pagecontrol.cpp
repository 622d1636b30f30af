#include "pagecontrol.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

namespace {

// A click on the tab row focuses it, as the classic tab control does; Qt's tab bar takes the
// focus only from the Tab key.
class TabRow : public QTabBar
{
public:
    explicit TabRow(QWidget *parent) : QTabBar(parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPointer<QWidget> focusBefore = QApplication::focusWidget();
        const int before = currentIndex();
        QTabBar::mousePressEvent(event);
        // A page change that handed the focus to the new page's first control keeps it there.
        const bool focusMovedIntoPage =
            currentIndex() != before && focusBefore != QApplication::focusWidget();
        if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) >= 0 &&
            !focusMovedIntoPage && isEnabled())
            setFocus(Qt::MouseFocusReason);
    }
};

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    setFont(font);
    setTabBar(new TabRow(this));
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { trackFocus(now); });
    connect(this, &QTabWidget::currentChanged, this, &PageControl::pageChanged);
}

QWidget *PageControl::firstFocusable(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            !w->focusProxy() && w->isVisibleTo(page) && w->isEnabledTo(page))
            return w;
    }
    return nullptr;
}

void PageControl::trackFocus(QWidget *now)
{
    // While the pages change over, Qt moves the focus itself; what counts is where it was before.
    if (currentWidget() != m_page)
        return;
    m_focusOnPage = m_page && m_page->isAncestorOf(now);
}

void PageControl::pageChanged()
{
    const bool focusWasOnPage = m_focusOnPage && m_page != currentWidget();
    QWidget *page = currentWidget();
    m_page = page;
    if (focusWasOnPage && page) {
        QWidget *first = page->isEnabled() ? firstFocusable(page) : nullptr;
        if (first)
            first->setFocus(
                Qt::OtherFocusReason); // not Tab's reason: that would select an entry's text
        else
            tabBar()->setFocus(Qt::OtherFocusReason);
    }
    m_focusOnPage = page && page->isAncestorOf(QApplication::focusWidget());
}
