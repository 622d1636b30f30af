#include "accessibility.h"

#include "radiogroup.h"
#include "tickbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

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
