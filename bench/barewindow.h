#pragma once

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// What every figure is measured against: the same Qt showing a window of Form1's size whose
// only content is a ten-tab page area of empty pages.
class BareWindow : public QWidget
{
public:
    BareWindow()
    {
        auto *layout = new QVBoxLayout(this);
        pages = new QTabWidget(this);
        for (int page = 1; page <= 10; ++page)
            pages->addTab(new QWidget, QStringLiteral("Page %1").arg(page));
        layout->addWidget(pages);
        resize(833, 730);
    }

    QTabWidget *pages;
};
