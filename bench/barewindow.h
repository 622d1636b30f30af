#pragma once

#include "answerkey.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// The classic style the quiz is drawn in, and nothing else of its look. Qt's default style
// starts a pool of paint threads at the first frame, which makes an anchor in it move with the
// machine's load.
inline void useClassicStyle(QApplication &app)
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows"))) {
        app.setStyle(style);
        app.setPalette(style->standardPalette());
    }
}

// What every figure is measured against: the same Qt, in the same style, showing a window of
// Form1's size whose only content is a page area of as many empty pages as the quiz has.
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        auto *layout = new QVBoxLayout(this);
        pages = new QTabWidget(this);
        for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page)
            pages->addTab(new QWidget, QStringLiteral("Page %1").arg(page));
        layout->addWidget(pages);
        resize(833, 730);
    }

    QTabWidget *pages;
};
