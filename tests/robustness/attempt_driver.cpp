// Starts the window as the program does and plays one whole attempt with the right answers, so
// that checkers (valgrind, strace) can watch a full run without a pupil. Exits 0 when the score
// is what the answer key gives for those answers and the end message came up once.
#include "applicationtitle.h"
#include "classiclook.h"
#include "confirmbutton.h"
#include "form1.h"
#include "qttranslation.h"
#include "radiogroup.h"
#include "score.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    if (!installQtTranslation(app)) {
        std::fprintf(stderr, "Qt's Russian strings did not load\n");
        return 1;
    }
    setUpClassicLook(app);

    quiz::Score score;
    TForm1 form(score);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }

    int messages = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++messages;
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);

    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    const quiz::AnswerKey key;
    std::int32_t expected = 0;
    for (int page = 1; page <= 10; ++page) {
        QWidget *sheet = pages->widget(page - 1);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page - 1).center());
        pages->setCurrentWidget(sheet); // the tab may lie behind the row's scroll arrows
        QTest::qWait(1); // paints the page and its pictures

        const quiz::KeyEntry &entry = key.entry(page);
        const QString control = QString::fromUtf8(entry.controls.front().data(),
                                                  qsizetype(entry.controls.front().size()));
        quiz::AnswerState answer;
        if (const auto *choice = std::get_if<quiz::ChoiceRule>(&entry.rule)) {
            QRadioButton *option = sheet->findChild<RadioGroup *>(control)->buttons().at(choice->rightIndex);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            answer = quiz::ChoiceAnswer{choice->rightIndex};
        } else if (const auto *text = std::get_if<quiz::TextRule>(&entry.rule)) {
            auto *edit = sheet->findChild<QLineEdit *>(control);
            QTest::mouseClick(edit, Qt::LeftButton);
            const QString typed = QString::fromUtf8(text->accepted.front().data(),
                                                    qsizetype(text->accepted.front().size()));
            for (const QChar ch : typed)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            answer = quiz::TextAnswer{typed.toStdString()};
        } else {
            quiz::TicksAnswer ticks;
            for (const quiz::Statement &statement : std::get<quiz::StatementsRule>(entry.rule).statements) {
                if (statement.weight <= 0)
                    continue;
                auto *box = sheet->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(statement.box));
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
                ticks.boxes.insert(statement.box);
            }
            answer = ticks;
        }
        expected += key.points(page, answer);
        QTest::mouseClick(sheet->findChild<ConfirmButton *>(), Qt::LeftButton);
    }
    QTest::qWait(20); // the window repaints with the rules and the verdict

    if (score.value() != expected || messages != 1) {
        std::fprintf(stderr, "score %d, expected %d; end message shown %d times\n", score.value(),
                     expected, messages);
        return 1;
    }
    std::printf("whole attempt: score %d, end message shown once\n", score.value());
    return 0;
}
