#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

#include <functional>

class QStyleOptionButton;

// The classic style, with the parts that every page repeats kept as pixels once drawn: the round
// option marks (five painter-path ellipses each), the tick box marks and the button bevels. A
// kept part is put back only where it lands on whole device pixels, so what shows is exactly
// what the style would have drawn there.
class ClassicStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ClassicStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    using Draw = std::function<void(const QStyleOptionButton &, QPainter *)>;
    bool drawKept(int part, const QStyleOption *option, QPainter *painter, const QWidget *widget,
                  bool onBackground, const Draw &draw) const;

    mutable QHash<QByteArray, QImage> m_kept; // a null image: that look does not cover its box
};
