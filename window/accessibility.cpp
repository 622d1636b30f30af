#include "accessibility.h"

#include "announcement.h"
#include "picturebox.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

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
};

// A picture, named by what it shows.
class AccessiblePicture : public QAccessibleWidget
{
public:
    explicit AccessiblePicture(QWidget *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = widget()->focusPolicy() != Qt::NoFocus;
        state.focused = widget()->hasFocus();
        return state;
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

// A page, named by its number and its question, which a screen reader says on entering it.
class AccessiblePage : public QAccessibleWidget
{
public:
    explicit AccessiblePage(QWidget *page) : QAccessibleWidget(page, QAccessible::Pane) {}
};

bool isPageStack(const QWidget *widget)
{
    return widget && widget->parentWidget() && widget->parentWidget()->inherits("PageControl") &&
           widget->inherits("QStackedWidget");
}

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
        return new AccessiblePicture(widget);
    if (className == QLatin1String("Announcement"))
        return new AccessibleAnnouncement(static_cast<Announcement *>(widget));
    if (className == QLatin1String("QStackedWidget") && isPageStack(widget))
        return new AccessiblePageStack(widget);
    if (className == QLatin1String("QWidget") && isPageStack(widget->parentWidget()))
        return new AccessiblePage(widget);
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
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
