#include "form1.h"
#include "ui_form1.h"

#include "accessibility.h"
#include "announcement.h"
#include "assistivetechnology.h"
#include "builtinpictures.h"
#include "classiclook.h"
#include "endmessagebox.h"
#include "programicon.h"
#include "radiogroup.h"

#include "score.h"
#include "verdict.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

// The screen's and the window's own pixels, for a window placed on a scaled screen.
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <cmath>

namespace {

constexpr QPoint designedPosition{220, 124};
constexpr QSize designedOuterSize{837, 734};

} // namespace

TForm1::TForm1(quiz::Score &score, QWidget *parent)
    : QWidget(parent), ui(new Ui::Form1), m_score(score)
{
    installAccessibility();
    // Set before the controls exist, so that they take it as they are made.
    setFont(designedFont(QStringLiteral("MS Sans Serif"), 11));
    ui->setupUi(this);
    setUpFonts();
    setUpLockedLook();
    setUpPictures();
    setWindowIcon(programIcon());
    move(designedPosition);

    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(ui->BitBtn1); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(ui->BitBtn2); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(ui->BitBtn3); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(ui->BitBtn4); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(ui->BitBtn5); });
    connect(ui->BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(ui->BitBtn6); });
    connect(ui->BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(ui->BitBtn8); });
    connect(ui->BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(ui->BitBtn9); });
    connect(ui->BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(ui->BitBtn10); });
    connect(ui->BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(ui->BitBtn11); });

    // The tab row's scroll arrows are for the mouse; Tab goes from the tab row into the page.
    for (QToolButton *arrow : ui->PageControl1->tabBar()->findChildren<QToolButton *>()) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAccessibleName(arrow->arrowType() == Qt::LeftArrow
                                     ? QStringLiteral("Предыдущие вкладки")
                                     : QStringLiteral("Следующие вкладки"));
    }
    describeEntryBoxes();
    describePages();
    m_announcement = new Announcement(this);
    // The rules wait beneath the pages; hidden, not merely covered, so that no edge of them shows
    // around the tab row and no screen reader reads them before the end.
    ui->Label28->hide();
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    ui->PageControl1->setFocus();

    AssistiveTechnology *assistive = AssistiveTechnology::instance();
    connect(assistive, &AssistiveTechnology::activeChanged, this,
            &TForm1::followAssistiveTechnology);
    // The controls start as a sighted pupil finds them; only a screen reader changes that.
    if (assistive->isActive())
        followAssistiveTechnology(true);
}

QWidget *TForm1::prompt(int page) const
{
    static const char *const prompts[] = {"Panel2", "Panel3", "Panel4",  "Label4", "Panel17",
                                          "Panel6", "Panel7", "Panel8", "Panel9", "Panel10"};
    return findChild<QWidget *>(QLatin1String(prompts[page - 1]));
}

// Entering a page, a screen reader names it by its number and its question.
void TForm1::describePages()
{
    for (int page = 1; page <= 10; ++page) {
        tabSheet(page)->setAccessibleName(
            QStringLiteral("Страница %1: %2")
                .arg(page)
                .arg(static_cast<QLabel *>(prompt(page))->text().simplified()));
    }
}

// Pictures are reached in reading order: by their number tags where they have them, otherwise
// row by row from the top left. What each shows is its accessible name, on the form.
void TForm1::orderPictures()
{
    static const char *const readingOrder[][9] = {
        {"Image2", "Image14", "Image12", "Image11", "Image10", "Image13"},
        {"Image4", "Image16", "Image15", "Image18", "Image17", "Image19"},
        {"Image6", "Image20", "Image21"},
        {"Image22", "Image7", "Image23"},
        {"Image24", "Image8", "Image28", "Image31", "Image30", "Image27", "Image25", "Image26",
         "Image29"},
        {"Image38", "Image34", "Image32", "Image37", "Image33", "Image36", "Image9", "Image35"},
    };
    for (const auto &page : readingOrder) {
        QWidget *previous = nullptr;
        for (const char *name : page) {
            if (!name)
                break;
            QWidget *box = findChild<PictureBox *>(QLatin1String(name));
            if (previous)
                QWidget::setTabOrder(previous, box);
            previous = box;
        }
    }
}

// With a screen reader the pupil reaches by Tab what a sighted pupil takes in at a glance: the
// pictures, and the options of a group where none is chosen yet.
void TForm1::followAssistiveTechnology(bool active)
{
    for (PictureBox *box : findChildren<PictureBox *>())
        box->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    if (active)
        orderPictures(); // the focus chain keeps no order for what takes no focus
    for (RadioGroup *group : findChildren<RadioGroup *>())
        group->setUnchosenReachable(active);
    if (!ui->PageControl1->isVisible() && ui->Label28->isVisible()) {
        ui->Panel1->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
        ui->Label28->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    }
}

// What the pupil answered on a page, in words.
QString TForm1::answered(int page) const
{
    const quiz::KeyEntry &entry = m_key.entry(page);
    if (std::holds_alternative<quiz::ChoiceRule>(entry.rule)) {
        auto *group = qobject_cast<RadioGroup *>(answerControl(page));
        const int index = group->itemIndex();
        return index < 0 ? QStringLiteral("ничего не выбрано")
                         : QStringLiteral("выбрано «%1»").arg(group->items().at(index));
    }
    if (std::holds_alternative<quiz::TextRule>(entry.rule)) {
        const QString text = qobject_cast<QLineEdit *>(answerControl(page))->text();
        return text.isEmpty() ? QStringLiteral("поле пусто")
                              : QStringLiteral("введено «%1»").arg(text);
    }
    QStringList ticked;
    for (QCheckBox *box : tabSheet(page)->findChildren<QCheckBox *>()) {
        if (box->isChecked())
            ticked << box->text().trimmed();
    }
    return ticked.isEmpty() ? QStringLiteral("ничего не отмечено")
                            : QStringLiteral("отмечено: ") + ticked.join(QStringLiteral("; "));
}

// A locked page's tab says so, and what was answered there, since nothing on the page can take
// the focus any more.
void TForm1::markLocked(int page)
{
    ui->PageControl1->tabBar()->setAccessibleTabName(
        page - 1, QStringLiteral("Страница %1, заблокирована, %2").arg(page).arg(answered(page)));
}

QString TForm1::inFront() const
{
    const int page = ui->PageControl1->currentIndex() + 1;
    if (!tabSheet(page)->isEnabled())
        return ui->PageControl1->tabBar()->accessibleTabName(page - 1) + QLatin1Char('.');
    return tabSheet(page)->accessibleName();
}

// A screen reader announces an entry box with its page's question, as a sighted pupil reads it.
void TForm1::describeEntryBoxes()
{
    const std::pair<QLineEdit *, QLabel *> entries[] = {{ui->Edit1, ui->Panel3},
                                                        {ui->Edit2, ui->Label4},
                                                        {ui->Edit3, ui->Panel7},
                                                        {ui->Edit4, ui->Panel8},
                                                        {ui->Edit5, ui->Panel9}};
    for (const auto &[edit, prompt] : entries)
        edit->setAccessibleDescription(prompt->text());
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::setUpFonts()
{
    const QString sans = QStringLiteral("MS Sans Serif");
    const QString serif = QStringLiteral("Times New Roman");
    // Nothing on the window writes in its own font; the scroll area measures its size hint in
    // whatever it is given, and the pages' font is loaded already.
    ui->scrollArea->setFont(designedFont(serif, 19));
    ui->Label28->setFont(designedFont(serif, 48));
    // The page area brings its own, which every control on the pages takes.
    ui->Panel1->setFont(designedFont(sans, 11, true));
}

// A locked page keeps the look of its controls; only its radio group, disabled on its own,
// turns grey.
void TForm1::setUpLockedLook()
{
    const QPalette standard = QApplication::palette();
    for (int page = 1; page <= 10; ++page) {
        QWidget *sheet = tabSheet(page);
        QPalette palette = sheet->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
        }
        sheet->setPalette(palette);
    }
    for (QWidget *group :
         {static_cast<QWidget *>(ui->RadioGroup1), static_cast<QWidget *>(ui->RadioGroup2),
          static_cast<QWidget *>(ui->RadioGroup3)}) {
        QPalette palette = group->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            if (r != QPalette::Window)
                palette.setBrush(QPalette::Disabled, r, standard.brush(QPalette::Disabled, r));
        }
        group->setPalette(palette);
    }
}

void TForm1::setUpPictures()
{
    const int dpi = qRound(screen()->logicalDotsPerInchY());
    for (PictureBox *box : findChildren<PictureBox *>())
        showBuiltInPicture(box, dpi);
}

QWidget *TForm1::tabSheet(int page) const
{
    return ui->PageControl1->widget(page - 1);
}

void TForm1::BitBtn1Click(QObject *)
{
    ConfirmPage(1);
}
void TForm1::BitBtn2Click(QObject *)
{
    ConfirmPage(2);
}
void TForm1::BitBtn3Click(QObject *)
{
    ConfirmPage(3);
}
void TForm1::BitBtn8Click(QObject *)
{
    ConfirmPage(4);
}
void TForm1::BitBtn4Click(QObject *)
{
    ConfirmPage(5);
}
void TForm1::BitBtn9Click(QObject *)
{
    ConfirmPage(6);
}
void TForm1::BitBtn5Click(QObject *)
{
    ConfirmPage(7);
}
void TForm1::BitBtn10Click(QObject *)
{
    ConfirmPage(8);
}
void TForm1::BitBtn6Click(QObject *)
{
    ConfirmPage(9);
}
void TForm1::BitBtn11Click(QObject *)
{
    FinishQuiz();
}

// The answer key names each page's answer control; tick boxes are named after their statements.
QWidget *TForm1::answerControl(int page) const
{
    const std::string_view name = m_key.entry(page).controls.front();
    return findChild<QWidget *>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

quiz::AnswerState TForm1::answerState(int page) const
{
    const quiz::KeyEntry &entry = m_key.entry(page);
    if (std::holds_alternative<quiz::ChoiceRule>(entry.rule))
        return quiz::ChoiceAnswer{qobject_cast<RadioGroup *>(answerControl(page))->itemIndex()};
    if (std::holds_alternative<quiz::TextRule>(entry.rule))
        return quiz::TextAnswer{
            qobject_cast<QLineEdit *>(answerControl(page))->text().toStdString()};
    quiz::TicksAnswer ticks;
    for (const quiz::Statement &statement : std::get<quiz::StatementsRule>(entry.rule).statements) {
        if (findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(statement.box))->isChecked())
            ticks.boxes.insert(statement.box);
    }
    return ticks;
}

// Returns false when the page was locked already: a page is scored once at most.
bool TForm1::scoreAndLock(int page)
{
    QWidget *sheet = tabSheet(page);
    if (!sheet->isEnabled())
        return false;
    m_score.add(m_key.points(page, answerState(page)));
    if (std::holds_alternative<quiz::ChoiceRule>(m_key.entry(page).rule))
        answerControl(page)->setEnabled(false);
    sheet->setEnabled(false);
    markLocked(page);
    return true;
}

void TForm1::ConfirmPage(int page)
{
    if (!scoreAndLock(page))
        return;
    ui->PageControl1->setCurrentWidget(tabSheet(page + 1));
    m_announcement->say(QStringLiteral("Ответ принят, страница %1 заблокирована. Теперь %2")
                            .arg(page)
                            .arg(inFront()));
}

void TForm1::FinishQuiz()
{
    if (!scoreAndLock(10))
        return;
    ui->PageControl1->hide();
    ui->Label28->show();
    // Nothing else on the window takes the focus, so it would stay on the hidden tab row.
    if (QWidget *focus = QApplication::focusWidget(); ui->PageControl1->isAncestorOf(focus))
        focus->clearFocus();
    if (const auto verdict = quiz::verdictOf(m_score.value())) {
        ui->Panel1->setText(QString::fromStdString(verdict->text));
        ui->Panel1->repaint();
        QPalette palette = ui->Panel1->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(verdict->colour.r, verdict->colour.g, verdict->colour.b));
        ui->Panel1->setPalette(palette);
        ui->Panel1->repaint();
    }
    const QString verdict = ui->Panel1->text();
    m_announcement->say(verdict.isEmpty()
                            ? QStringLiteral("Ответ принят. Тестирование окончено.")
                            : QStringLiteral("Ответ принят. Тестирование окончено. Результат: %1")
                                  .arg(verdict));
    // The window is its transient parent, so that no window manager offers to hide the message
    // on its own; it is still centred on the screen rather than over the window.
    EndMessageBox box(
        QCoreApplication::applicationName(),
        QString::fromUtf8(quiz::endMessage.data(), qsizetype(quiz::endMessage.size())), this);
    box.exec();
    // A screen reader's pupil is brought to the verdict, with the rules after it.
    if (AssistiveTechnology::instance()->isActive()) {
        followAssistiveTechnology(true);
        ui->Panel1->setFocus(Qt::OtherFocusReason);
    }
}

QPushButton *TForm1::defaultButton() const
{
    if (!ui->PageControl1->isVisible())
        return nullptr;
    QWidget *page = ui->PageControl1->currentWidget();
    if (!page || !page->isEnabled())
        return nullptr;
    return page->findChild<ConfirmButton *>();
}

// A held Enter's repeats never get here (m_inputGuard): each press confirms one page.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (ConfirmButton::isDefaultKey(event)) {
        if (QPushButton *button = defaultButton()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// The designed bounds include the frame, which the window manager only adds once the window is
// shown; from then on the client size can be corrected to keep the outer size.
void TForm1::fitFrame()
{
    if (m_frameFitted || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return; // no frame known yet (or none at all): the client size stands
    m_frameFitted = true;
    if (placeInsideAvailableArea())
        return;
    resize(designedOuterSize - frame);
    move(designedPosition);
}

// A dense screen can be too small for the designed place, or even for the window: then the
// window moves in, and what does not fit is reached through its scroll bars. Worked out in the
// screen's own pixels, since a scaled frame and area do not fall on whole logical pixels.
// Returns false where the designed place fits.
bool TForm1::placeInsideAvailableArea()
{
    QScreen *where = screen();
    QPlatformScreen *nativeScreen = where ? where->handle() : nullptr;
    QPlatformWindow *nativeWindow = windowHandle() ? windowHandle()->handle() : nullptr;
    if (!nativeScreen || !nativeWindow)
        return false;
    const qreal scale = windowHandle()->devicePixelRatio() / nativeWindow->devicePixelRatio();
    const QPointF logicalOrigin = where->geometry().topLeft();
    const QPointF nativeOrigin = nativeScreen->geometry().topLeft();
    const QRect area = nativeScreen->availableGeometry();
    const QSize outer = (QSizeF(designedOuterSize) * scale).toSize();
    QPoint at = (nativeOrigin + (QPointF(designedPosition) - logicalOrigin) * scale).toPoint();
    if (area.isEmpty() || area.contains(QRect(at, outer)))
        return false;
    const QSize size = outer.boundedTo(area.size());
    at.setX(qBound(area.left(), at.x(), area.right() + 1 - size.width()));
    at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - size.height()));

    const QMargins frame = nativeWindow->frameMargins();
    const QPointF from = nativeOrigin - QPointF(frame.left(), frame.top());
    // The client's logical place and size on one axis: of the two logical places next to its
    // place in pixels, one that the scaling rounds to where the frame stays inside the area; where
    // neither does, a logical pixel less.
    const auto logicalSpan = [scale](qreal native, qreal lowest, qreal end, int frames, int pixels) {
        for (int length = int(pixels / scale); length > 0; --length) {
            const qreal highest = end - frames - std::round(length * scale);
            const qreal exact = native / scale;
            for (const qreal candidate : {std::ceil(exact - 1e-9), std::floor(exact + 1e-9)}) {
                const qreal rounded = std::round(candidate * scale);
                if (rounded >= lowest && rounded <= highest)
                    return std::pair(int(candidate), length);
            }
        }
        return std::pair(int(native / scale), int(pixels / scale));
    };
    const QSize client = size.shrunkBy(frame);
    const QPointF native = QPointF(at) - from;
    const QPointF lowest = QPointF(area.topLeft()) - from;
    const QPointF end = QPointF(area.bottomRight() + QPoint(1, 1)) - from;
    const auto [x, width] = logicalSpan(native.x(), lowest.x(), end.x(),
                                        frame.left() + frame.right(), client.width());
    const auto [y, height] = logicalSpan(native.y(), lowest.y(), end.y(),
                                         frame.top() + frame.bottom(), client.height());
    setGeometry(x + int(logicalOrigin.x()), y + int(logicalOrigin.y()), width, height);
    return true;
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TForm1::fitFrame);
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fitFrame();
}
