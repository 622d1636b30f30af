#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A frame of option buttons, one column, laid out from the group's own size. Starts with no
// option chosen; once one is chosen the pupil can change it but never clear it.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    QStringList items() const;
    void setItems(const QStringList &items);
    int itemIndex() const; // -1 while no option is chosen
    QList<QRadioButton *> buttons() const { return m_buttons; }
    // For a pupil with a screen reader: Tab reaches the first option while none is chosen, and
    // from there the arrows choose the option they move to, as they do once one is chosen.
    void setUnchosenReachable(bool reachable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutButtons();
    void updateFocusPolicies();

    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
    bool m_unchosenReachable = false;
};
