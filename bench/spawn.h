#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

inline long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Finished
{
    long long started; // CLOCK_MONOTONIC, ns, just before the spawn
    std::string printed; // its standard output
    rusage usage;
};

// Runs `args` to its end with stderr dropped (Qt's warnings about a headless platform are of no
// interest here); any failure ends the caller too.
inline Finished runToEnd(const std::vector<std::string> &args)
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
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    Finished run{monotonicNanoseconds(), {}, {}};
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.printed.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    wait4(child, &status, 0, &run.usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(2);
    }
    return run;
}

inline bool haveValgrind()
{
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

// Instructions counted by callgrind, all threads together, between the program's
// CALLGRIND_ZERO_STATS and each CALLGRIND_DUMP_STATS_AT(name) (from the start without a zero),
// by name. Unlike times, these do not move with the machine's load.
inline std::map<std::string, long long> instructionCounts(std::vector<std::string> args)
{
    char folder[] = "/tmp/quiz-callgrind-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    args.insert(args.begin(), {"valgrind", "--tool=callgrind",
                               "--callgrind-out-file=" + std::string(folder) + "/out"});
    runToEnd(args);
    std::map<std::string, long long> counts;
    for (const auto &dump : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(dump.path());
        std::string line, trigger;
        long long total = -1;
        while (std::getline(in, line)) {
            if (line.rfind("desc: Trigger: Client Request: ", 0) == 0)
                trigger = line.substr(31);
            else if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0)
                total = std::atoll(line.substr(line.find(' ') + 1).c_str());
        }
        if (!trigger.empty() && total >= 0)
            counts[trigger] = total;
    }
    std::filesystem::remove_all(folder);
    return counts;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The platform the harnesses report on, without its options: offscreen unless one is set.
inline std::string platformName()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform.substr(0, platform.find(':'));
    return name == "xcb" ? "Xvfb" : name;
}
