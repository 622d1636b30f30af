#pragma once

#include "picture.h"

#include <QImage>
#include <QWidget>

#include <memory>

// Shows one picture at its natural size at the box's top-left corner, cut to the box. It paints
// no background, so whatever lies beneath shows through the strips and the gaps between shapes.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    void setPicture(std::unique_ptr<Picture> picture);
    const Picture *picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Picture> m_picture;
    QImage m_shapes; // a metafile's shapes at the screen's resolution, drawn on the first paint
};
