// Starts the window as the program does and plays one whole attempt with the right answers, so
// that checkers (valgrind, strace) can watch a full run without a pupil. Exits 0 when the score
// is what the answer key gives for those answers and the end message came up once.
#include "answering.h"
#include "applicationtitle.h"
#include "classiclook.h"
#include "confirmbutton.h"
#include "form1.h"
#include "qttranslation.h"
#include "score.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        QWidget *sheet = pages->widget(page - 1);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page - 1).center());
        pages->setCurrentWidget(sheet); // the tab may lie behind the row's scroll arrows
        QTest::qWait(1); // paints the page and its pictures

        const quiz::AnswerState answer = keyed::fullMarks(key.entry(page));
        giveAnswer(sheet, key.entry(page), answer);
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
