// The first paint of each page in a fresh process, cold (no glyph drawn yet, no picture decoded),
// and the repaint right after it, against an empty page of the bare window: median times of
// several alternating runs and, under callgrind, the instructions of each.
// Usage: page_harness <page_paint> [runs]
#include "answerkey.h"
#include "spawn.h"
#include "table.h"

#include <sstream>

namespace {

// The goals are absolute instruction counts. The bare window's figures are printed beside them for
// comparison but do not enter the verdict.
constexpr int pages = quiz::AnswerKey::pageCount;
constexpr double firstPaintGoal = 15e6, repaintGoal = 2e6; // instructions

struct Paint
{
    std::vector<double> first, again; // ms
};

// Runs the program once in a fresh process and reads two times in nanoseconds from its output, the
// first paint and then the repaint. If it prints nothing or only one number, a -1 remains and the
// harness exits with 2, so no partial sample gets into the medians.
void runOnce(const std::string &program, const std::string &which, Paint &paint)
{
    std::istringstream printed(runToEnd({program, which}).printed);
    long long first = -1, again = -1;
    printed >> first >> again;
    if (first < 0 || again < 0) {
        std::fprintf(stderr, "%s %s printed no times\n", program.c_str(), which.c_str());
        std::exit(2);
    }
    paint.first.push_back(double(first) / 1e6);
    paint.again.push_back(double(again) / 1e6);
}

// A negative count means not counted, and the cell then shows the time alone. With 3.2 ms and
// 8,500,000 instructions it reads "3.20 ms, 8.50 M instructions".
std::string cell(double milliseconds, double instructions)
{
    if (instructions < 0)
        return format("%.2f ms", milliseconds);
    return format("%.2f ms, ", milliseconds) + format("%.2f M instructions", instructions / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <page_paint> [runs]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    const std::string platform = platformName();

    std::vector<Paint> paints(pages + 1); // [0] is the bare window
    // Index 0 stands for the bare window here and in the lists below, so page numbers serve as
    // indices directly.
    const auto which = [](int page) { return page == 0 ? std::string("--bare") : std::to_string(page); };
    // The pages take turns within a run instead of being repeated one by one, so a passing load on
    // the machine is spread over all of them.
    for (int run = 0; run < runs; ++run)
        for (int page = 0; page <= pages; ++page)
            runOnce(program, which(page), paints[page]);

    const bool counted = haveValgrind();
    // These stay at -1 without valgrind, which is what cell() tests for.
    std::vector<double> first(pages + 1, -1), again(pages + 1, -1);
    if (counted) {
        for (int page = 0; page <= pages; ++page) {
            // The names have to match those under which the measured program dumps its counts.
            auto counts = instructionCounts({program, which(page)});
            first[page] = double(counts["first paint"]);
            again[page] = double(counts["repaint"]);
        }
    }
    const double bareFirst = median(paints[0].first), bareAgain = median(paints[0].again);
    // With counts, the ratio compares instructions. Without them it falls back on the median
    // times, and no verdict is given, because the goal is set in instructions.
    for (int page = 1; page <= pages; ++page) {
        const double ms = median(paints[page].first);
        printRow("cold first paint, page " + std::to_string(page) + ", " + platform + " (median of "
                     + std::to_string(runs) + ")",
                 cell(ms, first[page]), cell(bareFirst, first[0]),
                 counted ? format("%.1fx", first[page] / first[0]) : format("%.1fx", ms / bareFirst),
                 "<= 15 M instructions",
                 counted ? verdict(first[page] <= firstPaintGoal) : "not counted");
    }
    for (int page = 1; page <= pages; ++page) {
        const double ms = median(paints[page].again);
        printRow("repaint with children, page " + std::to_string(page) + ", " + platform,
                 cell(ms, again[page]), cell(bareAgain, again[0]),
                 counted ? format("%.1fx", again[page] / again[0]) : format("%.1fx", ms / bareAgain),
                 "<= 2 M instructions",
                 counted ? verdict(again[page] <= repaintGoal) : "not counted");
    }
    return 0;
}
