#include "pagecontrol.h"

#include "classiclook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

namespace {

// A click on the tab row focuses it, as the classic tab control does; Qt's tab bar takes the
// focus only from the Tab key. A click that takes the focus away from a control of the page
// being left is the exception: the page change hands the focus on instead.
class TabRow : public QTabBar
{
public:
    explicit TabRow(QWidget *parent) : QTabBar(parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const int pressed = tabAt(event->position().toPoint());
        const QWidget *page = static_cast<QTabWidget *>(parentWidget())->currentWidget();
        const bool leavesFocusedPage =
            pressed != currentIndex() && page && page->isAncestorOf(QApplication::focusWidget());
        QTabBar::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && pressed >= 0 && isTabEnabled(pressed) &&
            !leavesFocusedPage)
            setFocus(Qt::MouseFocusReason);
    }

    // The classic tab control ignores the wheel: a pupil scrolling over the tabs stays on the page.
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setFont(designedFont(QStringLiteral("Times New Roman"), 19));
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
    // While the pages change over, Qt moves the focus itself (first away from the page it hides);
    // what counts is where it was before. Nor does the window losing the focus count.
    if (currentWidget() == m_page && m_page && m_page->isVisible() && window()->isActiveWindow())
        m_focus = now;
}

void PageControl::pageChanged()
{
    QWidget *page = currentWidget();
    if (m_page && page && m_page != page) {
        if (m_page->isAncestorOf(m_focus)) {
            QWidget *first = page->isEnabled() ? firstFocusable(page) : nullptr;
            if (first)
                first->setFocus(
                    Qt::OtherFocusReason); // not Tab's reason: that would select an entry's text
            else
                tabBar()->setFocus(Qt::OtherFocusReason);
        } else if (QApplication::focusWidget() != m_focus) {
            // The focus was on the tab row or on the window itself, and stays there.
            if (m_focus)
                m_focus->setFocus(Qt::OtherFocusReason);
            else if (QWidget *moved = QApplication::focusWidget(); moved && isAncestorOf(moved))
                moved->clearFocus();
        }
    }
    m_page = page;
    m_focus = QApplication::focusWidget();
}
