// One page shown for the first time in a fresh process, as a pupil's click on its tab shows it:
// the window is started on another page and painted, then the page asked for is brought to the
// front and painted with everything on it, then painted again. Prints the two times in ns and how
// many widgets each paint reached; under callgrind it dumps the counts of both as "first paint"
// and "repaint". Usage: page_paint <page> | page_paint --bare
#include "barewindow.h"
#include "repaint.h"

#include "classiclook.h"
#include "form1.h"
#include "score.h"

#include <QApplication>
#include <QtTest>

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

} // namespace

int main(int argc, char *argv[])
{
    const bool bare = argc > 1 && QByteArray(argv[1]) == "--bare";
    const int page = bare ? 2 : (argc > 1 ? std::atoi(argv[1]) : 0);
    if (page < 1 || page > quiz::AnswerKey::pageCount) {
        std::fprintf(stderr, "usage: %s <page 1-%d> | --bare\n", argv[0], quiz::AnswerKey::pageCount);
        return 2;
    }
    QApplication app(argc, argv);
    quiz::Score score;
    std::unique_ptr<QWidget> window;
    QTabWidget *pages = nullptr;
    if (bare) {
        useClassicStyle(app);
        auto *plain = new BareWindow;
        pages = plain->pages;
        window.reset(plain);
    } else {
        setUpClassicLook(app);
        auto *form = new TForm1(score);
        pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        window.reset(form);
    }
    pages->setCurrentIndex(page == 1 ? quiz::AnswerKey::pageCount - 1 : 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();

    CALLGRIND_ZERO_STATS;
    const long long start = now();
    pages->setCurrentIndex(page - 1);
    const int firstPainted = repaintWithChildren(pages->currentWidget());
    const long long first = now();
    CALLGRIND_DUMP_STATS_AT("first paint");
    const int againPainted = repaintWithChildren(pages->currentWidget());
    const long long again = now();
    CALLGRIND_DUMP_STATS_AT("repaint");

    const int shown = shownWidgets(pages->currentWidget());
    if (firstPainted != shown || againPainted != shown) {
        std::fprintf(stderr, "painted %d and %d of %d widgets\n", firstPainted, againPainted, shown);
        return 1;
    }
    std::printf("%lld %lld %d\n", first - start, again - first, shown);
    return 0;
}
