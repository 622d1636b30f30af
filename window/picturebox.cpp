#include "picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface *accessibleGraphic(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureBox") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleGraphic);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::NoFocus);
    // Pictures are illustrations: clicks belong to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(std::unique_ptr<Picture> picture)
{
    m_picture = std::move(picture);
    update();
}

const Picture *PictureBox::picture() const
{
    return m_picture.get();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter painter(this); // a widget's painter is already clipped to the widget
    m_picture->draw(painter, QPoint(0, 0));
}
