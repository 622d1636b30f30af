#pragma once

#include <QPalette>
#include <QString>
#include <QVarLengthArray>

#include <memory>

class QPaintEvent;
class QPainter;
class QStyleOption;
class QWidget;

// Everything a widget's pixels depend on besides its size, font, background and the device, which
// KeptLook adds itself: its text, state, colours, flags.
class LookKey
{
public:
    explicit LookKey(const QString &text) : m_text(text) {}

    LookKey &operator<<(quint32 value)
    {
        m_values.append(value);
        return *this;
    }
    // Its state, direction, size and the colours of its colour group.
    LookKey &operator<<(const QStyleOption &option);
    LookKey &colours(const QPalette &palette, QPalette::ColorGroup group);

    bool operator==(const LookKey &other) const
    {
        return m_values == other.m_values && m_text == other.m_text;
    }

private:
    QString m_text;
    QVarLengthArray<quint32, 40> m_values;
};

// What a widget last painted, read back from the device, to be put back while nothing that shapes
// its look has changed: laying its text out and drawing the glyphs again costs many times more
// than copying the pixels. Kept only where they stand in exactly: whole device pixels, a plain
// painter, a widget that covers its whole box, every pixel of it painted. Let go when the widget is
// hidden, so that only the page in front holds its pixels.
class KeptLook
{
public:
    enum class Cover { Background, Itself }; // filled by Qt with a plain brush, or by its own paint

    KeptLook();
    ~KeptLook();

    // Puts the kept pixels back if they were kept under `key`; false if the widget must paint.
    bool putBack(QPainter &painter, const QWidget *widget, const LookKey &key) const;
    // After the widget has painted itself under `key`.
    void keep(QPainter &painter, const QWidget *widget, const QPaintEvent *event, LookKey key,
              Cover cover = Cover::Background);
    void forget();

    // How many paints in this process were put back from kept pixels: tests check their cases
    // reach the kept path.
    static quint64 putBacks();

private:
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};
