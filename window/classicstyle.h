#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

#include <functional>

// The classic style, with the parts that every page repeats kept as pixels once drawn: the round
// option marks (five painter-path ellipses each), the tick box marks, the button bevels and the
// frames of panels and radio groups. A kept part is put back only where it lands on whole device
// pixels, so what shows is exactly what the style would have drawn there.
class ClassicStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit ClassicStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // An entry box's sunken edge, two lines deep, each line one logical pixel at any scale.
    static void drawSunkenEdge(const QStyleOption &option, QPainter *painter);

private:
    // How a part lies in its box: covering all of it, over the widget's plain background (a
    // round mark), as a frame whose inside shows that background, or as a frame whose edges are
    // opaque over anything and whose inside it leaves alone (an entry box's, over its own fill).
    enum class Cover { Whole, OnBackground, Frame, Ring };
    struct Kept
    {
        QImage pixels; // null: this look cannot be kept
        int ring = 0; // for a frame, how deep its edges reach: only they are kept and put back
        QImage sides[2]; // a frame's left and right edges; `pixels` holds the top and the bottom
    };
    using Draw = std::function<void(const QStyleOption &, QPainter *)>;

    template<typename Option>
    bool drawKept(int part, const QStyleOption *option, QPainter *painter, const QWidget *widget,
                  Cover cover, const Draw &draw) const;
    bool putBack(const QByteArray &key, const QStyleOption &at, const QRect &box, QPainter *painter,
                 const QColor &background, Cover cover, const Draw &draw) const;

    mutable QHash<QByteArray, Kept> m_kept;
};
