// Paint times of the ten pages, our JPEG decoding against Qt's reader and a minimal libjpeg loop,
// and a million characters in an entry box, each against the same Qt doing the least it can;
// prints table rows.
#include "barewindow.h"
#include "jpegloop.h"
#include "repaint.h"
#include "table.h"

#include "classiclook.h"
#include "confirmbutton.h"
#include "form1.h"
#include "jpegpicture.h"
#include "score.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>


namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void settle(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was never exposed");
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

QTabWidget *pagesOf(TForm1 &form)
{
    return form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

// Paints the page with everything on it, and fails the benchmark if a widget was left out.
void paintWhole(benchmark::State &state, QWidget *page)
{
    if (repaintWithChildren(page) != shownWidgets(page))
        state.SkipWithError("a widget on the page was not painted");
}

// Page `page` shown for the first time in a fresh window, whose pictures are still undecoded.
// The window opens on another page, so only the page asked for is new. Qt's glyph caches are warm
// after the first iteration; page_harness has the cold first paint.
void firstPaint(benchmark::State &state, int page)
{
    for (auto _ : state) {
        quiz::Score score;
        TForm1 form(score);
        QTabWidget *pages = pagesOf(form);
        pages->setCurrentIndex(page == 1 ? quiz::AnswerKey::pageCount - 1 : 0);
        settle(form);
        const auto start = Clock::now();
        pages->setCurrentIndex(page - 1);
        paintWhole(state, pages->currentWidget());
        state.SetIterationTime(seconds(start));
    }
}

void repaint(benchmark::State &state, int page)
{
    quiz::Score score;
    TForm1 form(score);
    QTabWidget *pages = pagesOf(form);
    pages->setCurrentIndex(page - 1);
    settle(form);
    QWidget *sheet = pages->currentWidget();
    paintWhole(state, sheet);
    for (auto _ : state)
        paintWhole(state, sheet);
}

void bareFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        BareWindow window;
        settle(window);
        const auto start = Clock::now();
        window.pages->setCurrentIndex(1);
        paintWhole(state, window.pages->currentWidget());
        state.SetIterationTime(seconds(start));
    }
}

void bareRepaint(benchmark::State &state)
{
    BareWindow window;
    window.pages->setCurrentIndex(1);
    settle(window);
    for (auto _ : state)
        paintWhole(state, window.pages->currentWidget());
}

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no picture %s", qPrintable(name));
    return file.readAll();
}

// The decoding done at a picture's first paint; its header was read when the window was built.
void ourJpeg(benchmark::State &state, const QString &name)
{
    const QByteArray data = resource(name);
    for (auto _ : state) {
        auto picture = JpegPicture::fromData(data, name);
        const auto start = Clock::now();
        const QImage &image = picture->image();
        state.SetIterationTime(seconds(start));
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Qt's reader has to read the header as well.
void qtJpeg(benchmark::State &state, const QString &name)
{
    QByteArray data = resource(name);
    for (auto _ : state) {
        const auto start = Clock::now();
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "jpeg");
        const QImage image = reader.read();
        state.SetIterationTime(seconds(start));
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// libjpeg-turbo alone doing the same decoding: the limit our path is held to.
void libjpegLoop(benchmark::State &state, const QString &name)
{
    const QByteArray data = resource(name);
    auto picture = JpegPicture::fromData(data, name);
    const J_COLOR_SPACE space = picture->image().format() == QImage::Format_RGB888 ? JCS_RGB : JCS_EXT_BGRX;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto pixels = minimalJpegDecode(data, space);
        state.SetIterationTime(seconds(start));
        benchmark::DoNotOptimize(pixels.get());
    }
}

const QString millionCharacters(1'000'000, u'x');

// Paste a million characters, confirm, and see the page painted again.
void millionPasted(benchmark::State &state)
{
    QGuiApplication::clipboard()->setText(millionCharacters);
    for (auto _ : state) {
        quiz::Score score;
        TForm1 form(score);
        QTabWidget *pages = pagesOf(form);
        pages->setCurrentIndex(7);
        settle(form);
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit4"));
        edit->setFocus();
        const auto start = Clock::now();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        form.findChild<ConfirmButton *>(QStringLiteral("BitBtn10"))->click();
        pages->setCurrentIndex(7);
        pages->currentWidget()->repaint();
        state.SetIterationTime(seconds(start));
        if (edit->text().size() != millionCharacters.size() || score.value() != 0)
            state.SkipWithError("the text was not taken whole");
    }
}

void bareMillionPasted(benchmark::State &state)
{
    QGuiApplication::clipboard()->setText(millionCharacters);
    for (auto _ : state) {
        BareWindow window;
        auto *edit = new QLineEdit(window.pages->widget(0));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setGeometry(10, 10, 300, 28);
        auto *button = new QPushButton(QStringLiteral("OK"), window.pages->widget(0));
        button->setGeometry(10, 50, 100, 28);
        settle(window);
        edit->setFocus();
        const auto start = Clock::now();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        button->click();
        window.pages->setCurrentIndex(1);
        window.pages->setCurrentIndex(0);
        window.pages->currentWidget()->repaint();
        state.SetIterationTime(seconds(start));
    }
}

// One more key typed into a box that holds a million characters, painted.
template<typename Window>
void typeIntoMillion(benchmark::State &state, Window &window, QLineEdit *edit)
{
    settle(window);
    edit->setFocus();
    edit->setText(millionCharacters);
    for (auto _ : state) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
        edit->repaint();
        state.PauseTiming();
        QTest::keyClick(edit, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}

void quizTypeIntoMillion(benchmark::State &state)
{
    quiz::Score score;
    TForm1 form(score);
    pagesOf(form)->setCurrentIndex(7);
    typeIntoMillion(state, form, form.findChild<QLineEdit *>(QStringLiteral("Edit4")));
}

void bareTypeIntoMillion(benchmark::State &state)
{
    BareWindow window;
    auto *edit = new QLineEdit(window.pages->widget(0));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(10, 10, 300, 28);
    typeIntoMillion(state, window, edit);
}

// Keeps the median of each benchmark's repetitions, in milliseconds.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed.push_back(run.run_name.str());
            else if (run.aggregate_name == "median") {
                const std::string &name = run.run_name.function_name;
                milliseconds[name] = run.GetAdjustedRealTime() * 1e3
                    / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    // NaN for a benchmark left out by --benchmark_filter; its rows are left out too.
    double operator[](const std::string &name) const
    {
        const auto found = milliseconds.find(name);
        return found == milliseconds.end() ? std::nan("") : found->second;
    }

    std::map<std::string, double> milliseconds;
    std::vector<std::string> failed;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    setUpClassicLook(app);

    // bench/run interleaves the repetitions of all benchmarks at random, so that a spell of load
    // from elsewhere does not fall on one figure alone.
    const auto median = [](benchmark::internal::Benchmark *b) {
        b->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    };
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        median(benchmark::RegisterBenchmark(("first_paint/page" + std::to_string(page)).c_str(), firstPaint, page)
                   ->UseManualTime()->Iterations(8));
        median(benchmark::RegisterBenchmark(("repaint/page" + std::to_string(page)).c_str(), repaint, page)
                   ->MinTime(0.1));
    }
    median(benchmark::RegisterBenchmark("first_paint/bare", bareFirstPaint)->UseManualTime()->Iterations(8));
    median(benchmark::RegisterBenchmark("repaint/bare", bareRepaint)->MinTime(0.1));

    QStringList jpegs = QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.jpg")});
    std::sort(jpegs.begin(), jpegs.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).baseName().mid(5).toInt() < QFileInfo(b).baseName().mid(5).toInt(); // by N of ImageN
    });
    for (const QString &name : jpegs) {
        const std::string label = QFileInfo(name).baseName().toStdString();
        // Not both in one loop: each would leave the allocator in a state that slows the other.
        median(benchmark::RegisterBenchmark(("jpeg_ours/" + label).c_str(), ourJpeg, name)
                   ->UseManualTime()->MinTime(0.05));
        median(benchmark::RegisterBenchmark(("jpeg_qt/" + label).c_str(), qtJpeg, name)
                   ->UseManualTime()->MinTime(0.05));
        median(benchmark::RegisterBenchmark(("jpeg_libjpeg/" + label).c_str(), libjpegLoop, name)
                   ->UseManualTime()->MinTime(0.05));
    }
    median(benchmark::RegisterBenchmark("million_pasted/quiz", millionPasted)->UseManualTime()->Iterations(1));
    median(benchmark::RegisterBenchmark("million_pasted/bare", bareMillionPasted)->UseManualTime()->Iterations(1));
    median(benchmark::RegisterBenchmark("type_into_million/quiz", quizTypeIntoMillion)->Iterations(3));
    median(benchmark::RegisterBenchmark("type_into_million/bare", bareTypeIntoMillion)->Iterations(3));

    Collector results;
    results.SetOutputStream(&std::cerr);
    results.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    if (!results.failed.empty()) {
        for (const std::string &name : results.failed)
            std::cerr << name << " failed\n";
        return 1;
    }

    const double bareFirst = results["first_paint/bare"], bareRepaint = results["repaint/bare"];
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        const double first = results["first_paint/page" + std::to_string(page)];
        if (!std::isnan(first))
            printRow("first paint, page " + std::to_string(page) + ", warm glyph caches", format("%.2f ms", first),
                     format("%.2f ms", bareFirst), format("%.1fx", first / bareFirst), "< 8 ms",
                     verdict(first < 8.0));
    }
    for (int page = 1; page <= quiz::AnswerKey::pageCount; ++page) {
        const double again = results["repaint/page" + std::to_string(page)];
        if (!std::isnan(again))
            printRow("repaint with children, page " + std::to_string(page), format("%.2f ms", again),
                     format("%.2f ms", bareRepaint), format("%.1fx", again / bareRepaint), "< 2 ms",
                     verdict(again < 2.0));
    }
    for (const QString &name : jpegs) {
        const std::string label = QFileInfo(name).baseName().toStdString();
        const double ours = results["jpeg_ours/" + label], qt = results["jpeg_qt/" + label];
        const QSize size = QImageReader(QStringLiteral(":/pictures/") + name).size();
        // A tenth of a millisecond moves by more than a limit from run to run on a shared machine:
        // the decoding is held to the minimal loop in instructions (jpeg_instructions); times are
        // shown beside it.
        if (!std::isnan(ours) && !std::isnan(qt))
            printRow("JPEG decode, " + label + " (" + std::to_string(size.width()) + "x"
                         + std::to_string(size.height()) + "), speed",
                     format("%.3f ms", ours), format("%.3f ms", qt), format("%.2fx", qt / ours),
                     "none set (held in instructions)", "-");
        const double limit = results["jpeg_libjpeg/" + label];
        if (!std::isnan(ours) && !std::isnan(limit))
            printRow("JPEG decode, " + label + ", time against a minimal libjpeg loop", format("%.3f ms", ours),
                     format("%.3f ms", limit), format("%.2fx", ours / limit), "none set (held in instructions)",
                     "-");
    }
    const double pasted = results["million_pasted/quiz"], barePasted = results["million_pasted/bare"];
    if (!std::isnan(pasted))
        printRow("a million characters pasted, confirmed, repainted", format("%.0f ms", pasted),
                 format("%.0f ms", barePasted), format("%.2fx", pasted / barePasted), "none set", "-");
    const double typed = results["type_into_million/quiz"], bareTyped = results["type_into_million/bare"];
    if (!std::isnan(typed))
        printRow("one key typed into a million characters, repainted", format("%.0f ms", typed),
                 format("%.0f ms", bareTyped), format("%.2fx", typed / bareTyped), "none set", "-");
    return 0;
}
