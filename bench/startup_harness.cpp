// Starts the quiz's and the bare window's start-up programs many times, alternately, and reports
// the median time to the first painted frame, the instructions to it, and the median peak memory
// once every page was shown, on the platform QT_QPA_PLATFORM names (offscreen by default).
// Usage: startup_harness <startup_quiz> <startup_baseline> [runs]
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

} // namespace

int main(int argc, char *argv[])
{
    // With --reference the first program is startup_reference, measured for comparison only.
    const bool reference = argc > 1 && std::string(argv[1]) == "--reference";
    if (reference) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--reference] <startup_quiz> <startup_baseline> [runs]\n", argv[0]);
        return 2;
    }
    const std::string quiz = argv[1], baseline = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 41;
    const std::string what = reference ? "stock controls in the form's boxes and its pictures, " : "";
    const std::string platform = platformName();

    for (int warm = 0; warm < 3; ++warm) { // the files into the page cache first
        runOnce(quiz, false);
        runOnce(baseline, false);
    }
    std::vector<double> quizTimes, baseTimes, quizPeaks, basePeaks;
    for (int run = 0; run < runs; ++run) {
        quizTimes.push_back(runOnce(quiz, false).milliseconds);
        baseTimes.push_back(runOnce(baseline, false).milliseconds);
    }
    for (int run = 0; run < (reference ? 0 : std::max(5, runs / 4)); ++run) {
        quizPeaks.push_back(runOnce(quiz, true).peakMegabytes);
        basePeaks.push_back(runOnce(baseline, true).peakMegabytes);
    }

    const double ours = median(quizTimes), base = median(baseTimes);
    printRow("start-up to first painted frame, " + what + platform + " (median of " + std::to_string(runs) + ")",
             format("%.1f ms", ours), format("%.1f ms", base), format("%.2fx", ours / base),
             reference ? "none set" : "<= 1.10x", reference ? "-" : verdict(ours / base <= 1.10));
    if (haveValgrind()) {
        const double oursCount = double(instructionCounts({quiz})["first frame"]);
        const double baseCount = double(instructionCounts({baseline})["first frame"]);
        printRow("start-up to first painted frame, " + what + platform + ", instructions",
                 format("%.1f M", oursCount / 1e6), format("%.1f M", baseCount / 1e6),
                 format("%.2fx", oursCount / baseCount), "none set", "-");
    }
    if (reference)
        return 0;
    const double oursPeak = median(quizPeaks), basePeak = median(basePeaks);
    printRow("peak memory after every page was shown, " + platform, format("%.1f MB", oursPeak),
             format("%.1f MB", basePeak), format("+%.1f MB", oursPeak - basePeak), "<= +10 MB",
             verdict(oursPeak - basePeak <= 10.0));
    return 0;
}
