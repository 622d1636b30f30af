#include "screenreader.h"

#include "accessibilitycache.h"
#include "announcement.h"
#include "answerkey.h"
#include "assistivetechnology.h"
#include "pagecontrol.h"
#include "pages.h"
#include "picturebox.h"
#include "radiogroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>

namespace {

// Orca 43 says a notification some 50 ms after it came, at light load, when nothing follows it.
constexpr int sayingTime = 120;

QString name(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

ScreenReader::ScreenReader(QWidget *form, const quiz::AnswerKey &key)
    : QObject(form), m_form(form), m_key(key),
      m_pages(form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))),
      m_verdict(form->findChild<QWidget *>(QStringLiteral("Panel1"))),
      m_rules(form->findChild<QWidget *>(QStringLiteral("Label28"))),
      m_announcement(new Announcement(form)), m_cache(new AccessibilityCache(this, containers()))
{
    describePages();
    AssistiveTechnology *assistive = AssistiveTechnology::instance();
    connect(assistive, &AssistiveTechnology::activeChanged, this, &ScreenReader::follow);
    if (assistive->isActive())
        follow(true);
}

// What holds the controls between the window and a page: the window, its content and the pages.
QList<QPointer<QWidget>> ScreenReader::containers() const
{
    QList<QPointer<QWidget>> held{m_form};
    if (const auto *area = m_form->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly))
        held << area->widget();
    for (int index = 0; index < m_pages->count(); ++index)
        held << m_pages->widget(index);
    return held;
}

bool ScreenReader::listening() const
{
    return AssistiveTechnology::instance()->isActive();
}

QWidget *ScreenReader::page(int number) const
{
    return m_pages->widget(number - 1);
}

// Entering a page, a screen reader names it by its number and its question; the question is not
// repeated by the controls on the page.
void ScreenReader::describePages()
{
    for (int number = 1; number <= quiz::AnswerKey::pageCount; ++number) {
        const auto *prompt = m_form->findChild<QLabel *>(name(pageLayouts()[number - 1].prompt));
        page(number)->setAccessibleName(
            QStringLiteral("Страница %1: %2").arg(number).arg(prompt->text().simplified()));
    }
}

// Pictures are reached in reading order. What each shows is its accessible name, on the form.
void ScreenReader::orderPictures()
{
    for (const PageLayout &layout : pageLayouts()) {
        QWidget *previous = nullptr;
        for (const std::string_view picture : layout.readingOrder) {
            QWidget *box = m_form->findChild<PictureBox *>(name(picture));
            if (previous)
                QWidget::setTabOrder(previous, box);
            previous = box;
        }
    }
}

// With a screen reader the pupil reaches by Tab what a sighted pupil takes in at a glance: the
// pictures, and the options of a group where none is chosen yet. When it goes, so do they.
void ScreenReader::follow(bool listening)
{
    const bool ended = !m_pages->isVisible() && m_rules->isVisible();
    QWidget *focus = QApplication::focusWidget();
    for (PictureBox *box : m_form->findChildren<PictureBox *>()) {
        box->setFocusPolicy(listening ? Qt::TabFocus : Qt::NoFocus);
        if (listening)
            box->installEventFilter(this);
        else
            box->removeEventFilter(this);
        if (box == focus)
            box->update();
    }
    if (listening) {
        orderPictures(); // the focus chain keeps no order for what takes no focus
        m_cache->describe();
    }
    for (RadioGroup *group : m_form->findChildren<RadioGroup *>())
        group->setUnchosenReachable(listening);
    if (ended) {
        // A total without a verdict leaves the panel empty: nothing to stop at.
        const bool verdict = !static_cast<QLabel *>(m_verdict)->text().isEmpty();
        m_verdict->setFocusPolicy(listening && verdict ? Qt::TabFocus : Qt::NoFocus);
        m_rules->setFocusPolicy(listening ? Qt::TabFocus : Qt::NoFocus);
    }
    // What only a screen reader's pupil could stop at gives the focus back, as after a confirm.
    if (!listening && focus && focus->focusPolicy() == Qt::NoFocus)
        focus->clearFocus();
}

// A picture that has the focus shows it, for a sighted helper beside the pupil.
bool ScreenReader::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        box->update();
        break;
    case QEvent::Paint:
        if (box->hasFocus()) {
            watched->event(event); // the picture first, the mark over it
            QPainter painter(box);
            QPen pen(box->palette().color(QPalette::Highlight), 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.drawRect(QRectF(box->rect()).adjusted(1, 1, -1, -1));
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// What the pupil answered on a page, in words.
QString ScreenReader::answered(int number) const
{
    const quiz::KeyEntry &entry = m_key.entry(number);
    const QString control = name(entry.controls.front());
    if (std::holds_alternative<quiz::ChoiceRule>(entry.rule)) {
        auto *group = m_form->findChild<RadioGroup *>(control);
        const int index = group->itemIndex();
        return index < 0 ? QStringLiteral("ничего не выбрано")
                         : QStringLiteral("выбрано «%1»").arg(group->items().at(index));
    }
    if (std::holds_alternative<quiz::TextRule>(entry.rule)) {
        const QString text = m_form->findChild<QLineEdit *>(control)->text();
        return text.isEmpty() ? QStringLiteral("поле пусто")
                              : QStringLiteral("введено «%1»").arg(text);
    }
    QStringList ticked;
    for (QCheckBox *box : page(number)->findChildren<QCheckBox *>()) {
        if (box->isChecked())
            ticked << box->text().trimmed();
    }
    return ticked.isEmpty() ? QStringLiteral("ничего не отмечено")
                            : QStringLiteral("отмечено: ") + ticked.join(QStringLiteral("; "));
}

void ScreenReader::accepted(int number, const std::function<void()> &lock)
{
    m_answers.insert(number, answered(number));
    m_announcement->say(QStringLiteral("Ответ принят, страница %1 заблокирована.").arg(number));
    afterSaying(lock);
}

// A screen reader takes in every event that comes before it says what came first, querying the
// program about each: the page's controls reporting their lock and the next page's appearing
// would hold the announcement back by a tenth of a second and more. They wait that long for it.
void ScreenReader::afterSaying(const std::function<void()> &then)
{
    if (!listening()) {
        then();
        return;
    }
    QTimer::singleShot(sayingTime, this, then);
}

void ScreenReader::movedOn(int number)
{
    // A locked page's tab says so, and what was answered there, since nothing on the page can
    // take the focus any more.
    m_pages->tabBar()->setAccessibleTabName(
        number - 1,
        QStringLiteral("Страница %1, заблокирована, %2").arg(number).arg(m_answers.take(number)));
    // Locking the page took the focus from it. The next page's first control has it, and the
    // screen reader names the page on the way; a locked page leaves it to the tab row, which
    // names the page with its answer. A sighted pupil's focus stays where it went.
    if (!listening() || QApplication::focusWidget())
        return;
    QWidget *next = m_pages->currentWidget();
    QWidget *first = next->isEnabled() ? PageControl::firstFocusable(next) : nullptr;
    (first ? first : m_pages->tabBar())->setFocus(Qt::OtherFocusReason);
}

void ScreenReader::ending(const QString &verdict, const std::function<void()> &end)
{
    m_announcement->say(
        verdict.isEmpty()
            ? QStringLiteral("Ответ принят. Тестирование окончено.")
            : QStringLiteral("Ответ принят. Тестирование окончено. Результат: %1").arg(verdict));
    afterSaying(end);
}

// A screen reader's pupil is brought to the verdict, with the rules after it; to the rules alone
// when the total has no verdict.
void ScreenReader::ended()
{
    if (!listening())
        return;
    follow(true);
    (m_verdict->focusPolicy() != Qt::NoFocus ? m_verdict : m_rules)->setFocus(Qt::OtherFocusReason);
}
