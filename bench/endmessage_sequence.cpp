// The closing sequence alone, for callgrind: the quiz with nine pages confirmed and a moment of idle
// time, as a pupil leaves it, then the tenth confirm up to the end message's first paint; or the
// stock floor (stockend.h) from the tenth Enter to its stock box's first paint. Dumps the count as
// "closing" and prints the time in ns. Usage: endmessage_sequence [--stock]
#include "stockend.h"

#include "classiclook.h"
#include "confirmbutton.h"
#include "form1.h"
#include "score.h"

#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

#include "callgrindmarks.h"

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Ends the measurement once the message box has painted, then closes it.
class AfterFirstPaint : public QObject
{
public:
    long long start = 0, end = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Paint && !end) {
            QTimer::singleShot(0, box, [this, box] {
                end = now();
                CALLGRIND_DUMP_STATS_AT("closing");
                box->done(0);
            });
        }
        return false;
    }
};

void settle(int milliseconds)
{
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool stock = argc > 1 && QByteArray(argv[1]) == "--stock";
    QApplication app(argc, argv);
    quiz::Score score;
    std::unique_ptr<QWidget> window;
    if (stock) {
        useClassicStyle(app);
        window = std::make_unique<StockEnd>();
    } else {
        setUpClassicLook(app);
        window = std::make_unique<TForm1>(score);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    if (!stock) {
        for (int page = 1; page < quiz::AnswerKey::pageCount; ++page) {
            pages->widget(page - 1)->findChild<ConfirmButton *>()->click();
            settle(50);
        }
    }
    settle(300);

    AfterFirstPaint watch;
    app.installEventFilter(&watch);
    CALLGRIND_ZERO_STATS;
    watch.start = now();
    if (stock)
        static_cast<StockEnd *>(window.get())->finish();
    else
        pages->widget(quiz::AnswerKey::pageCount - 1)->findChild<ConfirmButton *>()->click();
    if (!watch.end) {
        std::fprintf(stderr, "the end message never painted\n");
        return 1;
    }
    std::printf("%lld\n", watch.end - watch.start);
    return 0;
}
