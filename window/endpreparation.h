#pragma once

#include <QObject>

class ClassicLabel;
class QWidget;

// What the end shows for the first time, made ready while the pupil works, so that the tenth
// confirm draws the end screen and maps the message within one frame: the rules' wrap and their
// large glyphs, the verdict panel's glyphs, the message font's engine and glyphs, and what the X server
// and the window manager are asked the box's frame with. Each is a step of
// its own, taken when the window has been idle a moment after its first frame; once the quiz has
// ended, or where a step has been taken already by the end itself, nothing is left to do.
class EndPreparation : public QObject
{
public:
    EndPreparation(QWidget *window, ClassicLabel *rules, QWidget *verdictPanel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step();

    QWidget *const m_window;
    ClassicLabel *const m_rules;
    QWidget *const m_verdictPanel;
    int m_next = 0;
};
