#include "accessibility.h"

#include "announcement.h"
#include "picturebox.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

QAccessibleInterface *listedUnder(const QWidget *widget);

// A tick box or an option button. Qt's own interface would do, but for its extents.
class AccessibleToggle : public QAccessibleWidget
{
public:
    AccessibleToggle(QAbstractButton *button, QAccessible::Role role)
        : QAccessibleWidget(button, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        // An option once chosen is never cleared, so toggling a chosen one leaves it chosen.
        if (action == toggleAction() || action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == toggleAction())
            return {QStringLiteral("space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// Heard, never shown: a notification carrying what it has to say as its name.
class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(Announcement *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcement *>(widget())->text();
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false; // it is "shown" each time it speaks
        state.focusable = false;
        return state;
    }

    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *listed = listedUnder(widget());
        return listed ? listed : QAccessibleWidget::parent();
    }
};

// The pages' stack says nothing of its own: the page in it has the name.
class AccessiblePageStack : public QAccessibleWidget
{
public:
    explicit AccessiblePageStack(QWidget *stack) : QAccessibleWidget(stack, QAccessible::Pane) {}

    // In page order: bringing a page to the front reorders the widgets beneath.
    int childCount() const override { return stack()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        return QAccessible::queryAccessibleInterface(stack()->widget(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? stack()->indexOf(child->object() && child->object()->isWidgetType()
                                            ? static_cast<QWidget *>(child->object())
                                            : nullptr)
                     : -1;
    }

private:
    QStackedWidget *stack() const { return static_cast<QStackedWidget *>(widget()); }
};

// One tab of the tab row.
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleTab(QTabBar *row, int index) : m_row(row), m_index(index) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    bool isValid() const override { return m_row && m_index < m_row->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_row->window()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_row.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QString name = m_row->accessibleTabName(m_index);
        return name.isEmpty() ? m_row->tabText(m_index).remove(QLatin1Char('&')) : name;
    }

    // As Qt's own tab: the row's state, focused when in front; and selected, which it is.
    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        QAccessible::State state = parent()->state();
        state.focused = m_index == m_row->currentIndex();
        state.selectable = true;
        state.selected = state.focused;
        state.disabled = !m_row->isTabEnabled(m_index);
        return state;
    }

    // Where the tab lies, scrolled out of the row or not, as Qt's own tab reports it.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_row->tabRect(m_index);
        return QRect(m_row->mapToGlobal(tab.topLeft()), tab.size());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid() && m_row->isTabEnabled(m_index))
            m_row->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<QTabBar> m_row;
    int m_index;
};

// The tab row lists its tabs and nothing else: its scroll arrows are the mouse's, and a screen
// reader would count them among the tabs. Named after the tab in front.
class AccessibleTabRow : public QAccessibleWidget
{
public:
    explicit AccessibleTabRow(QTabBar *row) : QAccessibleWidget(row, QAccessible::PageTabList) {}
    ~AccessibleTabRow() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return row()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= row()->count())
            return nullptr;
        if (const QAccessible::Id id = m_tabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto *tab = new AccessibleTab(row(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->role() != QAccessible::PageTab || child->parent() != this)
            return -1;
        return static_cast<const AccessibleTab *>(child)->index();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = row()->mapFromGlobal(QPoint(x, y));
        const int index = row()->tabAt(at);
        return index >= 0 && row()->rect().contains(at) ? child(index) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return row()->hasFocus() ? child(row()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && row()->currentIndex() >= 0)
            return child(row()->currentIndex())->text(t);
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar *row() const { return static_cast<QTabBar *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

bool isPageStack(const QWidget *widget)
{
    return widget && widget->parentWidget() && widget->parentWidget()->inherits("PageControl") &&
           widget->inherits("QStackedWidget");
}

// The window's scroll area, there only for a screen smaller than the window.
QScrollArea *windowScrollArea(const QWidget *widget)
{
    auto *area = qobject_cast<QScrollArea *>(const_cast<QWidget *>(widget));
    return area && area->parentWidget() && area->parentWidget()->inherits("TForm1") ? area : nullptr;
}

bool isWindowContent(const QWidget *widget)
{
    const QWidget *viewport = widget ? widget->parentWidget() : nullptr;
    const QScrollArea *area = viewport ? windowScrollArea(viewport->parentWidget()) : nullptr;
    return area && area->widget() == widget;
}

QWidget *windowContent(const QWidget *form)
{
    const auto *area = form->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    return area && windowScrollArea(area) ? area->widget() : nullptr;
}

QWidget *widgetOf(const QAccessibleInterface *iface)
{
    QObject *object = iface ? iface->object() : nullptr;
    return object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
}

// A screen reader asks each ancestor of the focused control about itself, a round trip each, on
// every focus change, and counts the window's children for dialogs. So the tree is kept shallow:
// the window holds its content alone; the content holds, beside its labels, the page area (which
// keeps the tab row and its arrows) and the pages themselves; the containers that only place
// things (the scroll area, its viewport, the pages' stack) are left out. Each widget placed
// elsewhere than under its own parent names the container that lists it as its parent.
QAccessibleInterface *listedUnder(const QWidget *widget)
{
    const QWidget *holder = widget->parentWidget();
    if (!holder)
        return nullptr;
    if (isWindowContent(widget))
        return QAccessible::queryAccessibleInterface(holder->parentWidget()->parentWidget());
    if (isPageStack(holder))
        return QAccessible::queryAccessibleInterface(holder->parentWidget()->parentWidget());
    if (qobject_cast<const Announcement *>(widget) && holder->inherits("TForm1"))
        return QAccessible::queryAccessibleInterface(windowContent(holder));
    return nullptr;
}

class AccessibleContainer : public QAccessibleWidget
{
public:
    AccessibleContainer(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role)
    {
    }

    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *listed = listedUnder(widget());
        return listed ? listed : QAccessibleWidget::parent();
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(const_cast<QAccessibleInterface *>(child))) : -1;
    }
    // Hidden pages lie under the page in front, and the pages over the page area: only what is
    // shown is found at a point, the last listed first.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QAccessibleInterface *> all = children();
        for (auto child = all.crbegin(); child != all.crend(); ++child) {
            if ((*child)->isValid() && !(*child)->state().invisible &&
                (*child)->rect().contains(x, y))
                return *child;
        }
        return nullptr;
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> all;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            QWidget *held = widgetOf(child);
            if (const QScrollArea *area = windowScrollArea(held)) {
                if (QAccessibleInterface *content =
                        QAccessible::queryAccessibleInterface(area->widget()))
                    all << content;
            } else if (child && !(held && (isPageStack(held) || listedUnder(held)))) {
                all << child;
            }
            if (const auto *pages = qobject_cast<const QTabWidget *>(held);
                pages && held->inherits("PageControl")) {
                for (int page = 0; page < pages->count(); ++page) {
                    if (QAccessibleInterface *p =
                            QAccessible::queryAccessibleInterface(pages->widget(page)))
                        all << p;
                }
            }
        }
        if (isWindowContent(widget())) {
            if (QAccessibleInterface *announcement = QAccessible::queryAccessibleInterface(
                    widget()->window()->findChild<Announcement *>(QString(),
                                                                  Qt::FindDirectChildrenOnly)))
                all << announcement;
        }
        return all;
    }
};

// A page, placed by the pages' stack and listed beside the page area.
class AccessiblePage : public QAccessibleWidget
{
public:
    explicit AccessiblePage(QWidget *page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessibleInterface *parent() const override { return listedUnder(widget()); }
};

QAccessibleInterface *classicControls(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("TickBox"))
        return new AccessibleToggle(static_cast<QAbstractButton *>(widget), QAccessible::CheckBox);
    if (className == QLatin1String("QRadioButton") &&
        qobject_cast<RadioGroup *>(widget->parentWidget()))
        return new AccessibleToggle(static_cast<QAbstractButton *>(widget),
                                    QAccessible::RadioButton);
    if (className == QLatin1String("PictureBox"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("Announcement"))
        return new AccessibleAnnouncement(static_cast<Announcement *>(widget));
    if (className == QLatin1String("QStackedWidget") && isPageStack(widget))
        return new AccessiblePageStack(widget);
    // A page, named by its number and its question, which a screen reader says on entering it.
    if (className == QLatin1String("QWidget") && isPageStack(widget->parentWidget()))
        return new AccessiblePage(widget);
    if (className == QLatin1String("QWidget") && isWindowContent(widget))
        return new AccessibleContainer(widget, QAccessible::Client);
    if (className == QLatin1String("PageControl"))
        return new AccessibleContainer(widget, QAccessible::Client);
    if (className == QLatin1String("QTabBar") && widget->parentWidget() &&
        widget->parentWidget()->inherits("PageControl"))
        return new AccessibleTabRow(static_cast<QTabBar *>(widget));
    if (className == QLatin1String("TForm1"))
        return new AccessibleContainer(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(classicControls);
        return true;
    }();
    Q_UNUSED(installed);
}
