#include "pagecontrol.h"

#include "classiclook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>

// The tab row's scroll offset and arrows, which QTabBar keeps to itself.
#include <QtWidgets/private/qtabbar_p.h>

namespace {

// A click on the tab row focuses it, as the classic tab control does; Qt's tab bar takes the
// focus only from the Tab key. A click that takes the focus away from a control of the page
// being left is the exception: the page change hands the focus on instead.
//
// The row scrolls by whole tabs, as the classic one does: its left-most visible tab is always
// whole, the selected tab is brought in with as little scrolling as it needs, and the arrows move
// the row by one tab without selecting any. Qt scrolls by pixels, so that the selected tab ends at
// the arrows and the one before it is cut; its offset is set here instead, each time Qt may have
// set its own.
class TabRow : public QTabBar
{
public:
    explicit TabRow(QWidget *parent) : QTabBar(parent)
    {
        connect(this, &QTabBar::currentChanged, this, [this] {
            bringCurrentIn();
            applyOffset();
        });
        for (QToolButton *arrow : {d()->leftB, d()->rightB}) {
            disconnect(arrow, nullptr, this, nullptr);
            connect(arrow, &QToolButton::clicked, this, [this, arrow] { scrollBy(arrow == d()->leftB ? -1 : 1); });
        }
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        applyOffset();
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

    void resizeEvent(QResizeEvent *event) override
    {
        QTabBar::resizeEvent(event);
        bringCurrentIn();
        applyOffset();
    }

    void showEvent(QShowEvent *event) override
    {
        QTabBar::showEvent(event);
        bringCurrentIn();
        applyOffset();
    }

    void tabLayoutChange() override
    {
        QTabBar::tabLayoutChange();
        bringCurrentIn();
    }

    void paintEvent(QPaintEvent *event) override
    {
        applyOffset();
        QTabBar::paintEvent(event);
    }

private:
    QTabBarPrivate *d() const
    {
        return static_cast<QTabBarPrivate *>(QObjectPrivate::get(const_cast<TabRow *>(this)));
    }

    bool scrolls() const { return d()->leftB && d()->leftB->isVisible(); }
    // Where tab `i` starts and ends in the unscrolled row.
    int start(int i) const { return tabRect(i).left() + d()->scrollOffset; }
    int end(int i) const { return tabRect(i).right() + 1 + d()->scrollOffset; }
    // The room left of the arrows.
    int room() const { return qMin(d()->leftB->x(), d()->rightB->x()); }
    bool lastIsWhole() const { return end(count() - 1) - start(m_first) <= room(); }

    void bringCurrentIn()
    {
        const int current = currentIndex();
        if (!scrolls() || current < 0) {
            m_first = 0;
            return;
        }
        m_first = qBound(0, m_first, count() - 1);
        if (current < m_first)
            m_first = current;
        while (m_first < current && end(current) - start(m_first) > room())
            ++m_first;
    }

    void scrollBy(int tabs)
    {
        if (!scrolls())
            return;
        if (tabs < 0 && m_first > 0)
            --m_first;
        else if (tabs > 0 && !lastIsWhole())
            ++m_first;
        applyOffset();
    }

    void applyOffset()
    {
        if (!scrolls()) {
            m_first = 0;
            return;
        }
        const int offset = start(m_first);
        d()->leftB->setEnabled(m_first > 0);
        d()->rightB->setEnabled(!lastIsWhole());
        if (d()->scrollOffset != offset) {
            d()->scrollOffset = offset;
            update();
        }
    }

    int m_first = 0; // the left-most visible tab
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
