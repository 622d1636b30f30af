#pragma once

#include "barewindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

// The floor the end is measured against: the bare window, in the same style, with a stock label
// where the verdict panel is. Each Enter counts as a confirm; the tenth hides the page area, writes
// the verdict into the label and shows a stock message box with the end message, as the quiz does.
class StockEnd : public BareWindow
{
public:
    StockEnd()
    {
        verdict = new QLabel(this);
        verdict->setGeometry(16, 632, 801, 49);
        verdict->setAlignment(Qt::AlignCenter);
        verdict->raise();
        move(220, 124);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Return || event->isAutoRepeat() || ++confirms != 10) {
            BareWindow::keyPressEvent(event);
            return;
        }
        finish();
    }

public:
    void finish()
    {
        pages->hide();
        verdict->setText(QStringLiteral("ПЛОХО!!! 0"));
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        QStringLiteral("КОНЕЦ ТЕСТИРОВАНИЯ!!!"), QMessageBox::Ok, this);
        box.exec();
    }

private:
    QLabel *verdict;
    int confirms = 0;
};
