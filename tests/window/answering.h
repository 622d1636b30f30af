#pragma once

// A pupil's mouse and keys on a page's answer controls, giving an answer state the key reads.
#include "keyanswers.h"
#include "quizwindow.h"
#include "radiogroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

inline QString fromKey(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The first text the key accepts on a text page.
inline QString firstAccepted(const quiz::KeyEntry &entry)
{
    return fromKey(std::get<quiz::TextRule>(entry.rule).accepted.front());
}

inline void clickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    typeText(box, text);
}

inline void clickTick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
}

template<typename T>
T *controlOn(QWidget *sheet, const QString &name)
{
    T *control = sheet->findChild<T *>(name);
    if (!control)
        qFatal("no control %s on %s", qPrintable(name), qPrintable(sheet->objectName()));
    return control;
}

// Gives `answer` to the controls the key names for `entry`'s page, on that page's `sheet`: a click
// on the option, the text typed into the box, a click on each box to tick. Leaves nothing out but
// an option of -1.
inline void giveAnswer(QWidget *sheet, const quiz::KeyEntry &entry, const quiz::AnswerState &answer)
{
    const QString control = fromKey(entry.controls.front());
    if (const auto *choice = std::get_if<quiz::ChoiceAnswer>(&answer)) {
        if (choice->index >= 0)
            clickOption(controlOn<RadioGroup>(sheet, control)->buttons().at(choice->index));
    } else if (const auto *text = std::get_if<quiz::TextAnswer>(&answer)) {
        typeInto(controlOn<QLineEdit>(sheet, control), QString::fromStdString(text->text));
    } else {
        for (int box : std::get<quiz::TicksAnswer>(answer).boxes)
            clickTick(controlOn<QCheckBox>(sheet, QStringLiteral("CheckBox%1").arg(box)));
    }
}
