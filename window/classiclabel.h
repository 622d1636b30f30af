#pragma once

#include "keptlook.h"

#include <QFont>
#include <QLabel>
#include <QStringList>

class QFontMetrics;

// Breaks `text` into lines no wider than `width` the way the classic desktop did: spaces take
// width like any character, so a long run of spaces pushes the next word onto a new line, and the
// spaces that do not fit at the end of a line start the next one instead of hanging past the edge.
// A single word wider than the line stands alone on its line.
QStringList classicWrap(const QString &text, const QFontMetrics &metrics, int width);

// A label filled with its background colour that wraps its text from the top-left corner.
// With autoHeight its height follows the wrapped text; otherwise its box is fixed.
class ClassicLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool autoHeight READ autoHeight WRITE setAutoHeight)

public:
    explicit ClassicLabel(QWidget *parent = nullptr);

    bool autoHeight() const { return m_autoHeight; }
    void setAutoHeight(bool on);
    void setText(const QString &text);
    QStringList lines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();

    bool m_autoHeight = false;
    mutable QStringList m_lines;
    mutable QString m_wrappedText;
    mutable QFont m_wrappedFont;
    mutable int m_wrappedWidth = -1;
    KeptLook m_look;
};
