#include "pagecontrol.h"

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    setFont(font);
}
