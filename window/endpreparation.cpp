#include "endpreparation.h"

#include "classiclabel.h"
#include "endmessagebox.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Let the first frames and the pupil's first input go first.
constexpr int idleAfterFirstFrame = 150; // ms

// Each text drawn once in `font` at the window's density: the font's engine is set up and every
// glyph of the texts is rendered into Qt's glyph cache, which the window's own paints share.
void drawOnce(const QFont &font, const QStringList &texts, qreal scale)
{
    const QFontMetrics metrics(font);
    int width = 1;
    for (const QString &text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    QImage canvas((QSizeF(width, metrics.height()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    for (const QString &text : texts)
        painter.drawText(0, metrics.ascent(), text);
}

} // namespace

EndPreparation::EndPreparation(QWidget *window, ClassicLabel *rules, QWidget *verdictPanel)
    : QObject(window), m_window(window), m_rules(rules), m_verdictPanel(verdictPanel)
{
    window->installEventFilter(this);
}

bool EndPreparation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
        m_window->removeEventFilter(this);
        m_window->windowHandle()->installEventFilter(this);
    } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
               && m_window->windowHandle()->isExposed()) {
        // Qt paints the first frame as it handles this event; the steps wait past it.
        m_window->windowHandle()->removeEventFilter(this);
        QTimer::singleShot(idleAfterFirstFrame, this, &EndPreparation::step);
    }
    return false;
}

void EndPreparation::step()
{
    if (m_rules->isVisible()) // the end has come: it did all of this itself
        return;
    const qreal scale = m_window->devicePixelRatioF();
    switch (m_next++) {
    case 0:
        m_rules->lines(); // wrapped once and kept, for the width and font it has now
        break;
    case 1:
        drawOnce(m_rules->font(), m_rules->lines(), scale);
        break;
    case 2: {
        QStringList verdicts{QStringLiteral("0123456789")};
        for (const quiz::VerdictBand &band : quiz::verdictScale)
            verdicts << QString::fromUtf8(band.word.data(), qsizetype(band.word.size()));
        drawOnce(m_verdictPanel->font(), verdicts, scale);
        break;
    }
    case 3:
        EndMessageBox::prepareFont(scale);
        break;
    case 4:
        EndMessageBox::prepareFrameQuestion();
        break;
    default:
        return;
    }
    QTimer::singleShot(0, this, &EndPreparation::step);
}
