/*
 * Wraps and paints label text by its own rules instead of QLabel's. New text, a font change,
 * switching on automatic height or showing the label leads to fitHeight, which sizes the box from
 * lines(). Painting draws those same lines, so height and drawing agree on the breaks. The wrapped
 * lines are kept until text, font or width differs.
 */
#include "classiclabel.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

// Takes the text in alternating runs of spaces and other characters; a line break counts as part
// of a word.
QStringList classicWrap(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool spaces = text.at(i) == u' ';
        qsizetype end = i;
        while (end < text.size() && (text.at(end) == u' ') == spaces)
            ++end;
        const QString run = text.mid(i, end - i);
        i = end;

        if (metrics.horizontalAdvance(line + run) <= width) {
            line += run;
        } else if (!spaces) {
            if (!line.isEmpty())
                lines << line;
            line = run;
        } else {
            // Start from the count the free width suggests, then settle it by measuring.
            const int room = width - metrics.horizontalAdvance(line);
            // A word wider than the line leaves negative room; the clamp then keeps no spaces
            // after it.
            qsizetype fit = std::clamp<qsizetype>(room / std::max(1, metrics.horizontalAdvance(u' ')),
                                                  0, run.size());
            while (fit > 0 && metrics.horizontalAdvance(line + run.left(fit)) > width)
                --fit;
            while (fit < run.size() && metrics.horizontalAdvance(line + run.left(fit + 1)) <= width)
                ++fit;
            // With ten-pixel characters and a width of 50, "ab", five spaces and "cd" become "ab"
            // with three spaces, then two spaces and "cd".
            lines << line + run.left(fit);
            line = run.mid(fit);
        }
    }
    // Empty text still gives one empty line, so automatic height leaves room for one.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

ClassicLabel::ClassicLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ClassicLabel::setAutoHeight(bool on)
{
    m_autoHeight = on;
    fitHeight();
}

void ClassicLabel::setText(const QString &text)
{
    QLabel::setText(text);
    fitHeight();
}

QStringList ClassicLabel::lines() const
{
    if (m_wrappedText != text() || m_wrappedFont != font() || m_wrappedWidth != width()) {
        m_lines = classicWrap(text(), fontMetrics(), width());
        m_wrappedText = text();
        m_wrappedFont = font();
        m_wrappedWidth = width();
    }
    return m_lines;
}

// Waits for the first show: by then the font is the final one, and the text is wrapped once
// instead of for every property the form sets.
void ClassicLabel::fitHeight()
{
    if (m_autoHeight && isVisible())
        resize(width(), int(lines().size()) * fontMetrics().height());
}

void ClassicLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    fitHeight();
}

void ClassicLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void ClassicLabel::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    m_look.forget();
}

void ClassicLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The active group is read whatever the widget's state, so a disabled label keeps this colour.
    const QColor pen = palette().color(QPalette::Active, QPalette::WindowText);
    LookKey key(text());
    key << pen.rgba();
    if (m_look.putBack(painter, this, key))
        return;
    painter.setPen(pen);
    const QFontMetrics metrics = fontMetrics();
    // drawText takes a baseline, hence the ascent; the step between lines matches fitHeight.
    int y = metrics.ascent();
    for (const QString &line : lines()) {
        painter.drawText(0, y, line);
        y += metrics.height();
    }
    m_look.keep(painter, this, event, std::move(key));
}
