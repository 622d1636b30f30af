#pragma once

#include <QWidget>

// Placeholder until the picture loaders land.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr) : QWidget(parent) {}
};
