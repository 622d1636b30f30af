#include "form1.h"
#include "ui_form1.h"

#include "accessibility.h"
#include "builtinpictures.h"
#include "classiclook.h"
#include "endmessagebox.h"
#include "endpreparation.h"
#include "placement.h"
#include "programicon.h"
#include "radiogroup.h"
#include "screenreader.h"

#include "score.h"
#include "verdict.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>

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
    // A taskbar names the program by its application title, not by the window's caption; on X a
    // taskbar's label is the window's icon name.
    setWindowIconText(QCoreApplication::applicationName());
    new Placement(this, designedPosition, designedOuterSize);
    new EndPreparation(this, ui->Label28, ui->Panel1);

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

    m_screenReader = new ScreenReader(this, m_key);
    // The rules wait beneath the pages; hidden, not merely covered, so that no edge of them shows
    // around the tab row and no screen reader reads them before the end.
    ui->Label28->hide();
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    ui->PageControl1->setFocus();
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
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        QWidget *sheet = tabSheet(page);
        QPalette palette = sheet->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
        }
        sheet->setPalette(palette);
    }
    for (RadioGroup *group : findChildren<RadioGroup *>()) {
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

// A confirm button's page is the one it sits on, as the form lays it out.
int TForm1::pageOf(QObject *control) const
{
    auto *widget = qobject_cast<QWidget *>(control);
    while (widget && ui->PageControl1->indexOf(widget) < 0)
        widget = widget->parentWidget();
    return ui->PageControl1->indexOf(widget) + 1;
}

void TForm1::BitBtn1Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn2Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn3Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn8Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn4Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn9Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn5Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn10Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
}
void TForm1::BitBtn6Click(QObject *Sender)
{
    ConfirmPage(pageOf(Sender));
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

// Returns false when the page was scored already: a page is scored once at most.
bool TForm1::score(int page)
{
    if (m_scored[page] || !tabSheet(page)->isEnabled())
        return false;
    m_scored[page] = true;
    m_score.add(m_key.points(page, answerState(page)));
    return true;
}

void TForm1::lock(int page)
{
    if (std::holds_alternative<quiz::ChoiceRule>(m_key.entry(page).rule))
        answerControl(page)->setEnabled(false);
    tabSheet(page)->setEnabled(false);
}

void TForm1::ConfirmPage(int page)
{
    if (!score(page))
        return;
    m_screenReader->accepted(page, [this, page] {
        lock(page);
        ui->PageControl1->setCurrentWidget(tabSheet(page + 1));
        m_screenReader->movedOn(page);
    });
}

void TForm1::FinishQuiz()
{
    constexpr int last = quiz::AnswerKey::pageCount;
    if (!score(last))
        return;
    const auto verdict = quiz::verdictOf(m_score.value());
    const QString text = verdict ? QString::fromStdString(verdict->text) : QString();
    m_screenReader->ending(text, [this, verdict, text] {
        // The window is its transient parent, so that no window manager offers to hide the
        // message on its own; it is still centred on the screen rather than over the window.
        EndMessageBox box(
            QCoreApplication::applicationName(),
            QString::fromUtf8(quiz::endMessage.data(), qsizetype(quiz::endMessage.size())), this);
        box.prepareFrame(); // answered while the end screen is drawn
        lock(last);
        ui->PageControl1->hide();
        ui->Label28->show();
        // Nothing else on the window takes the focus, so it would stay on the hidden tab row.
        if (QWidget *focus = QApplication::focusWidget(); ui->PageControl1->isAncestorOf(focus))
            focus->clearFocus();
        if (verdict) {
            ui->Panel1->setText(text);
            QPalette palette = ui->Panel1->palette();
            palette.setColor(QPalette::WindowText,
                             QColor(verdict->colour.r, verdict->colour.g, verdict->colour.b));
            ui->Panel1->setPalette(palette);
            // Both changes at once, drawn in one paint before the message comes up.
            ui->Panel1->repaint();
            // That painted the rules as well; the update their showing asked for would paint
            // them again while the message is being mapped.
            QCoreApplication::removePostedEvents(ui->Label28, QEvent::UpdateLater);
        }
        box.exec();
        m_screenReader->ended();
    });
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
