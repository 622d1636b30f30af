#include "pagecontrol.h"

#include "classiclook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace {

// A click on the tab row focuses it, as the classic tab control does; Qt's tab bar takes the
// focus only from the Tab key. A click that takes the focus away from a control of the page
// being left is the exception: the page change hands the focus on instead.
//
// The row scrolls by whole tabs, as the classic one does: its left-most visible tab is always
// whole, the selected tab is brought in with as little scrolling as it needs, and the arrows move
// the row by one tab without selecting any. Qt scrolls by pixels, so that the selected tab ends at
// the arrows and the one before it is cut. So Qt's own scrolling is off: the row is laid out
// whole, slid left inside the place the page area gives it by where its left-most visible tab
// starts, and cut by a mask at the arrows, which lie beside it in the page area where Qt's style
// puts its own.
class TabRow : public QTabBar
{
public:
    explicit TabRow(QWidget *parent) : QTabBar(parent)
    {
        setUsesScrollButtons(false);
        const std::pair<QToolButton *&, Qt::ArrowType> arrows[] = {{m_left, Qt::LeftArrow},
                                                                   {m_right, Qt::RightArrow}};
        for (const auto &[arrow, type] : arrows) {
            arrow = new QToolButton(parent);
            arrow->setArrowType(type);
            arrow->setAutoRepeat(true);
            // For the mouse: Tab goes from the tab row into the page.
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setAccessibleName(type == Qt::LeftArrow ? QStringLiteral("Предыдущие вкладки")
                                                           : QStringLiteral("Следующие вкладки"));
            arrow->hide();
            arrow->installEventFilter(this);
            connect(arrow, &QToolButton::clicked, this,
                    [this, type] { scrollBy(type == Qt::LeftArrow ? -1 : 1); });
        }
        connect(this, &QTabBar::currentChanged, this, [this] {
            bringCurrentIn();
            slide();
        });
    }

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

    // The classic tab control ignores the wheel: a pupil scrolling over the tabs or their arrows
    // stays on the page.
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Wheel; }

    // The page area places the row afresh whenever it lays itself out, and first as it is shown.
    void moveEvent(QMoveEvent *event) override
    {
        QTabBar::moveEvent(event);
        follow();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QTabBar::resizeEvent(event);
        follow();
    }

private:
    // Where tab `i` starts and ends in the whole row.
    int start(int i) const { return tabRect(i).left(); }
    int end(int i) const { return tabRect(i).right() + 1; }
    bool scrolls() const { return count() > 0 && sizeHint().width() > m_place.width(); }
    // The room left of the arrows, from the place's left edge.
    int room() const { return qMin(m_left->x(), m_right->x()) - m_place.left(); }
    bool lastIsWhole() const { return end(count() - 1) - start(m_first) <= room(); }

    void follow()
    {
        if (geometry() == m_slid)
            return; // where the row was slid to
        const bool resized = geometry().size() != m_place.size();
        m_place = geometry();
        placeArrows();
        if (resized)
            bringCurrentIn();
        slide();
    }

    // Where Qt's style puts a scrolling tab bar's arrows, for a bar filling the place.
    void placeArrows()
    {
        const bool shown = scrolls();
        for (QToolButton *arrow : {m_left, m_right})
            arrow->setVisible(shown);
        if (!shown)
            return;
        QStyleOption option;
        option.initFrom(this);
        option.rect = QRect(QPoint(0, 0), m_place.size());
        QRect left = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this);
        QRect right = style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, this);
        const int width = style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &option, this);
        left.setWidth(width);
        right.setLeft(right.right() + 1 - width);
        m_left->setGeometry(left.translated(m_place.topLeft()));
        m_right->setGeometry(right.translated(m_place.topLeft()));
        m_left->raise();
        m_right->raise();
    }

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
        if (tabs < 0 && m_first > 0)
            --m_first;
        else if (tabs > 0 && !lastIsWhole())
            ++m_first;
        slide();
    }

    void slide()
    {
        if (!scrolls()) {
            m_first = 0;
            m_slid = m_place;
            clearMask();
            setGeometry(m_place);
            return;
        }
        const int offset = start(m_first);
        m_left->setEnabled(m_first > 0);
        m_right->setEnabled(!lastIsWhole());
        // To the place's right edge at least, as Qt's scrolling row reached: at a fractional scale
        // the pixels the row shares with the page area's frame depend on it. The tabs are not
        // widened to fill it.
        m_slid = QRect(m_place.left() - offset, m_place.top(),
                       qMax(sizeHint().width(), m_place.width() + offset), m_place.height());
        setMask(QRect(offset, 0, room(), m_place.height()));
        setGeometry(m_slid);
    }

    QToolButton *m_left = nullptr;
    QToolButton *m_right = nullptr;
    QRect m_place; // where the page area puts the row
    QRect m_slid;  // where the row is, slid by its scrolling
    int m_first = 0; // the left-most visible tab
};

} // namespace

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setFont(designedFont(QStringLiteral("Times New Roman"), 19));
    setTabBar(new TabRow(this));
    // Nor widened to fill a row slid wider than they are; the page area sets this with the row.
    tabBar()->setExpanding(false);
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
