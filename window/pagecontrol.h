#pragma once

#include <QTabWidget>

// The page area. It takes the pages' font as it is made, so that the hundred controls on the
// pages are created in it rather than changed to it afterwards.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);
};
