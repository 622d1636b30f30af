// Starts the quiz's and the bare window's start-up programs many times, alternately, and reports
// the median time to the first painted frame and the median peak memory once every page was shown.
// Usage: startup_harness <startup_quiz> <startup_baseline> [runs]
#include "table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run
{
    double milliseconds; // from just before the spawn to the first painted frame
    double peakMegabytes;
};

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Run runOnce(const std::string &program, bool allPages)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's warnings about the headless platform are of no interest here
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    if (allPages)
        argv.push_back(const_cast<char *>("--all-pages"));
    argv.push_back(nullptr);

    const long long start = monotonicNanoseconds();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(program.c_str());
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty()) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        std::exit(2);
    }
    const long long painted = std::atoll(printed.c_str());
    return {double(painted - start) / 1e6, double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <startup_quiz> <startup_baseline> [runs]\n", argv[0]);
        return 2;
    }
    const std::string quiz = argv[1], baseline = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 41;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    for (int warm = 0; warm < 3; ++warm) { // the files into the page cache first
        runOnce(quiz, false);
        runOnce(baseline, false);
    }
    std::vector<double> quizTimes, baseTimes, quizPeaks, basePeaks;
    for (int run = 0; run < runs; ++run) {
        quizTimes.push_back(runOnce(quiz, false).milliseconds);
        baseTimes.push_back(runOnce(baseline, false).milliseconds);
    }
    for (int run = 0; run < std::max(5, runs / 4); ++run) {
        quizPeaks.push_back(runOnce(quiz, true).peakMegabytes);
        basePeaks.push_back(runOnce(baseline, true).peakMegabytes);
    }

    const double ours = median(quizTimes), base = median(baseTimes);
    printRow("start-up to first painted frame (median of " + std::to_string(runs) + ")",
             format("%.1f ms", ours), format("%.1f ms", base), format("%.2fx", ours / base),
             "<= 1.25x", verdict(ours / base <= 1.25));
    const double oursPeak = median(quizPeaks), basePeak = median(basePeaks);
    printRow("peak memory after every page was shown", format("%.1f MB", oursPeak),
             format("%.1f MB", basePeak), format("+%.1f MB", oursPeak - basePeak), "<= +15 MB",
             verdict(oursPeak - basePeak <= 15.0));
    return 0;
}
