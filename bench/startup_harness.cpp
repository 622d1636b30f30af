// Starts the quiz's, the reference's and the bare window's start-up programs many times, in turn,
// and reports the instructions to the first painted frame against the reference (the goal), the
// median times to it, and the median peak memory once every page was shown, on the platform
// QT_QPA_PLATFORM names (offscreen by default).
// Usage: startup_harness <startup_quiz> <startup_reference> <startup_baseline> [runs]
#include "spawn.h"
#include "table.h"

namespace {

struct Run
{
    double milliseconds; // from just before the spawn to the first painted frame
    double peakMegabytes;
};

Run runOnce(const std::string &program, bool allPages)
{
    std::vector<std::string> args{program};
    if (allPages)
        args.push_back("--all-pages");
    const Finished run = runToEnd(args);
    if (run.printed.empty()) {
        std::fprintf(stderr, "%s printed no time\n", program.c_str());
        std::exit(2);
    }
    const long long painted = std::atoll(run.printed.c_str());
    return {double(painted - run.started) / 1e6, double(run.usage.ru_maxrss) / 1024.0};
}

const std::string referenceName = "stock controls in the form's boxes and its pictures";

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <startup_quiz> <startup_reference> <startup_baseline> [runs]\n", argv[0]);
        return 2;
    }
    const std::string quiz = argv[1], reference = argv[2], baseline = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 41;
    const std::string platform = platformName();

    // The goal: the window builds what it must before it is shown at no more than a stock build of
    // the same controls and pictures costs. Counted in instructions, which the machine's load does
    // not move (times on a shared machine read 1.05x to 1.36x for the same build).
    if (haveValgrind()) {
        const double oursCount = double(instructionCounts({quiz})["first frame"]);
        const double referenceCount = double(instructionCounts({reference})["first frame"]);
        const double baseCount = double(instructionCounts({baseline})["first frame"]);
        printRow("start-up to first painted frame, " + platform + ", instructions against " + referenceName,
                 format("%.1f M", oursCount / 1e6), format("%.1f M", referenceCount / 1e6),
                 format("%.3fx", oursCount / referenceCount), "<= 1.05x", verdict(oursCount / referenceCount <= 1.05));
        printRow("start-up to first painted frame, " + platform + ", instructions against the bare window",
                 format("%.1f M", oursCount / 1e6), format("%.1f M", baseCount / 1e6),
                 format("%.2fx", oursCount / baseCount), "none set", "-");
        printRow("start-up to first painted frame, " + referenceName + ", " + platform
                     + ", instructions against the bare window",
                 format("%.1f M", referenceCount / 1e6), format("%.1f M", baseCount / 1e6),
                 format("%.2fx", referenceCount / baseCount), "none set", "-");
    } else {
        printRow("start-up to first painted frame, " + platform + ", instructions against " + referenceName,
                 "-", "-", "-", "<= 1.05x", "not counted (no valgrind)");
    }

    for (int warm = 0; warm < 3; ++warm) { // the files into the page cache first
        runOnce(quiz, false);
        runOnce(reference, false);
        runOnce(baseline, false);
    }
    std::vector<double> quizTimes, referenceTimes, baseTimes, quizPeaks, basePeaks;
    for (int run = 0; run < runs; ++run) {
        quizTimes.push_back(runOnce(quiz, false).milliseconds);
        referenceTimes.push_back(runOnce(reference, false).milliseconds);
        baseTimes.push_back(runOnce(baseline, false).milliseconds);
    }
    for (int run = 0; run < std::max(5, runs / 4); ++run) {
        quizPeaks.push_back(runOnce(quiz, true).peakMegabytes);
        basePeaks.push_back(runOnce(baseline, true).peakMegabytes);
    }

    const std::string medianOf = " (median of " + std::to_string(runs) + ")";
    const double ours = median(quizTimes), ref = median(referenceTimes), base = median(baseTimes);
    printRow("start-up to first painted frame, " + platform + ", time against " + referenceName + medianOf,
             format("%.1f ms", ours), format("%.1f ms", ref), format("%.2fx", ours / ref), "none set", "-");
    printRow("start-up to first painted frame, " + platform + ", time against the bare window" + medianOf,
             format("%.1f ms", ours), format("%.1f ms", base), format("%.2fx", ours / base), "none set", "-");
    printRow("start-up to first painted frame, " + referenceName + ", " + platform + ", time against the bare window"
                 + medianOf,
             format("%.1f ms", ref), format("%.1f ms", base), format("%.2fx", ref / base), "none set", "-");

    const double oursPeak = median(quizPeaks), basePeak = median(basePeaks);
    printRow("peak memory after every page was shown, " + platform, format("%.1f MB", oursPeak),
             format("%.1f MB", basePeak), format("+%.1f MB", oursPeak - basePeak), "<= +10 MB",
             verdict(oursPeak - basePeak <= 10.0));
    return 0;
}
