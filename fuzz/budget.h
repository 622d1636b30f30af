#pragma once

// In the budget targets, built without sanitizers, each input is held to the readers' budget:
// over 1 s of processor time, or a peak of memory over 64 MB above what the process held before
// it, stops the run as a crash would, and the input is kept as a finding. Measured per input, so
// that what libFuzzer itself keeps (its corpus grows as it runs) does not count.
#ifdef QUIZ_FUZZ_BUDGET

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <time.h>

class Budget
{
public:
    Budget()
    {
        // Writing 5 there sets the peak back to what is resident now.
        if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        m_before = kilobytes("VmRSS:");
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &m_start);
    }
    ~Budget()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        const double seconds = double(now.tv_sec - m_start.tv_sec) + double(now.tv_nsec - m_start.tv_nsec) / 1e9;
        const long grown = kilobytes("VmHWM:") - m_before;
        if (seconds > 1.0 || grown > 64 * 1024) {
            std::fprintf(stderr, "budget: %.3f s, peak memory up %ld MB\n", seconds, grown / 1024);
            __builtin_trap();
        }
    }

private:
    static long kilobytes(const char *field)
    {
        std::FILE *f = std::fopen("/proc/self/status", "r");
        if (!f)
            return 0;
        char line[256];
        long value = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, std::strlen(field)) == 0)
                value = std::atol(line + std::strlen(field));
        std::fclose(f);
        return value;
    }

    long m_before = 0;
    timespec m_start{};
};

#else

class Budget
{
public:
    Budget() {} // user-provided, so that an unused one is not warned of
};

#endif
